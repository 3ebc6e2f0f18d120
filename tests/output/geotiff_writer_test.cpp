// GeoTIFF writer: files read back with GDAL (size, north-up pixels, the
// placement and the coordinate system), and the failures that must leave
// what was there before.
#include "output/geotiff_writer.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/session_runner.h"

namespace {
// GDAL datasets must be released through GDALClose, so the owning pointer gets this deleter.
// unique_ptr skips it for null, which is what a failed open yields.
struct DatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

Dataset open_raster(const std::string& path) {
  // The drivers must be registered before GDALOpen can recognise a format; repeating the call for
  // each open does no harm.
  GDALAllRegister();
  return Dataset(static_cast<GDALDataset*>(GDALOpen(path.c_str(), GA_ReadOnly)));
}

// Names in a folder, sorted, blank-separated.
std::string listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  // Iteration order is unspecified, and the tests compare the whole string. Every name is followed
  // by a blank, so a lone file reads "v.tif " and an empty folder "".
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += n + " ";
  return out;
}
}  // namespace

TEST(WriteGeoTiff, ReadBackWithGdal) {
  struct Case {
    const char* name;
    int width, height;
    GeoTiffPlacement placement;
  } cases[] = {
      {"UTM 16 north, the bundled example's corner", 4, 3, {32616, 743475, 4063455, 30}},
      {"UTM 56 south", 2, 5, {32756, 330000, 6250000, 30}},
      {"one pixel", 1, 1, {32601, 500000, 15, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    std::vector<unsigned char> rows_from_south;
    for (int row = 0; row < c.height; ++row) {
      for (int column = 0; column < c.width; ++column)
        rows_from_south.push_back(static_cast<unsigned char>(10 * row + column));
    }
    std::string error;
    ASSERT_TRUE(write_geotiff(folder.file("v.tif"), c.width, c.height, rows_from_south, c.placement, error))
        << error;
    // The exact listing also shows that no temporary file stays behind next to the result.
    EXPECT_EQ(listing(folder.path), "v.tif ");

    const Dataset d = open_raster(folder.file("v.tif"));
    ASSERT_TRUE(d);
    EXPECT_STREQ(d->GetDriver()->GetDescription(), "GTiff");
    ASSERT_EQ(d->GetRasterXSize(), c.width);
    ASSERT_EQ(d->GetRasterYSize(), c.height);
    ASSERT_EQ(d->GetRasterCount(), 1);
    GDALRasterBand* band = d->GetRasterBand(1);
    EXPECT_EQ(band->GetRasterDataType(), GDT_Byte);
    std::vector<unsigned char> top_first(rows_from_south.size());
    ASSERT_EQ(band->RasterIO(GF_Read, 0, 0, c.width, c.height, top_first.data(), c.width, c.height, GDT_Byte, 0, 0),
              CE_None);
    for (int row = 0; row < c.height; ++row) {
      for (int column = 0; column < c.width; ++column) {
        // GDAL returns the northern row first while the input began in the south. With 4 x 3
        // pixels, the input's row 0, column 1 is found at (3 - 1 - 0) * 4 + 1 = 9.
        EXPECT_EQ(top_first[static_cast<std::size_t>((c.height - 1 - row) * c.width + column)], 10 * row + column);
      }
    }
    double transform[6];
    ASSERT_EQ(d->GetGeoTransform(transform), CE_None);
    // GDAL's order is west edge, pixel width, row skew, north edge, column skew, pixel height. The
    // height is negative because rows run southward. All values are whole numbers that a double
    // holds exactly, so plain equality works.
    const double expected[6] = {c.placement.west, 30, 0, c.placement.north, 0, -30};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(transform[k], expected[k]) << k;
    const OGRSpatialReference* srs = d->GetSpatialRef();
    ASSERT_TRUE(srs);
    EXPECT_TRUE(srs->IsProjected());
    ASSERT_TRUE(srs->GetAuthorityCode(nullptr));
    EXPECT_EQ(std::atoi(srs->GetAuthorityCode(nullptr)), c.placement.epsg);
    // "Area" makes west and north the outer corner of the first pixel, not its centre; the other
    // reading would shift the raster by half a pixel, 15 m here.
    EXPECT_STREQ(d->GetMetadataItem("AREA_OR_POINT"), "Area");
  }
}

TEST(WriteGeoTiff, ReplacesAFileWholeAndWithTheUsualMode) {
  ScratchFolder folder;
  folder.write("v.tif", "an older file");
  std::string error;
  ASSERT_TRUE(write_geotiff(folder.file("v.tif"), 2, 2, {1, 0, 0, 1}, {32616, 0, 60, 30}, error)) << error;
  // The old content was no TIFF, so a successful open proves that it was replaced.
  EXPECT_TRUE(open_raster(folder.file("v.tif")));
  EXPECT_EQ(listing(folder.path), "v.tif ");
  // The process mask can only be read by setting it, so it is put back at once. A mask of 022, for
  // example, makes the expected mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat st;
  ASSERT_EQ(stat(folder.file("v.tif").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(WriteGeoTiff, FailuresLeaveWhatWasThere) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.file("a folder"));
  // A file inside keeps the folder from being empty, so it can't be swapped for a file by a plain
  // rename or rmdir, and its survival can be checked below.
  folder.write("a folder/kept", "kept");
  struct Case {
    const char* name;
    std::string path;
    int width, height;
    std::vector<unsigned char> pixels;
    const char* error;  // "" for the system's own message
  } cases[] = {
      {"no raster", folder.file("v.tif"), 0, 0, {}, "there is no raster to write"},
      {"pixels missing", folder.file("v.tif"), 2, 2, {1, 1, 1}, "there is no raster to write"},
      {"a folder that does not exist", folder.file("missing/v.tif"), 1, 1, {1}, ""},
      {"a folder in the way", folder.file("a folder"), 1, 1, {1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(write_geotiff(c.path, c.width, c.height, c.pixels, {32616, 0, 30, 30}, error));
    // The system's wording varies, so for those cases only the presence of a message is checked.
    if (*c.error) {
      EXPECT_EQ(error, c.error);
    } else {
      EXPECT_FALSE(error.empty());
    }
    // Neither the target nor a partly written file may appear, even when the failure comes late.
    EXPECT_EQ(listing(folder.path), "a folder ");
    EXPECT_EQ(listing(folder.file("a folder")), "kept ");
  }
}

// The writer knows its own files again, byte for byte: any other GeoTIFF,
// or one of its own changed, cut or lengthened, is not one.
TEST(WriteGeoTiff, KnowsItsOwnFilesAndNoOthers) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(write_geotiff(folder.file("own.tif"), 3, 2, {1, 0, 1, 0, 1, 0}, {32756, 330000, 6250000, 30}, error));
  const std::string own = folder.read("own.tif");
  // The same raster written by GDAL.
  GDALAllRegister();
  // The temporary source dataset lives until the end of this full expression, so it is still open
  // while CreateCopy reads from it.
  GDALDataset* copy = GetGDALDriverManager()->GetDriverByName("GTiff")->CreateCopy(
      folder.file("gdal.tif").c_str(), open_raster(folder.file("own.tif")).get(), false, nullptr, nullptr, nullptr);
  ASSERT_TRUE(copy);
  // Closing flushes the copy to disk; it has to happen before gdal.tif is read back for the table.
  GDALClose(copy);
  std::string other_epsg = own, wider = own;
  const std::size_t epsg_at = own.find(std::string("\xf4\x7f", 2));  // 32756 = 0x7ff4, little-endian
  ASSERT_NE(epsg_at, std::string::npos);
  // Only the low byte changes, turning 32756 into 32757, a valid code of the same length, so the
  // file must still be recognised.
  other_epsg[epsg_at] = '\xf5';
  // A width of 4 would need 4 * 2 = 8 pixels, but only 6 follow.
  wider[18] = 4;  // the width, with the pixels of 3 x 2
  // The cut of 6 bytes in the table removes exactly the 3 x 2 pixels, one byte each, from the end
  // of the file.
  struct Case {
    const char* name;
    std::string bytes;
    bool ours;
  } cases[] = {
      {"as written", own, true},
      {"another zone, still ours", other_epsg, true},
      {"a pixel cut off", own.substr(0, own.size() - 1), false},
      {"a byte more", own + "x", false},
      {"a width that does not fit the pixels", wider, false},
      {"the header alone", own.substr(0, own.size() - 6), false},
      {"written by GDAL", folder.read("gdal.tif"), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("t.tif", c.bytes);
    EXPECT_EQ(is_written_geotiff(folder.file("t.tif")), c.ours);
  }
}
