// "wv FILE" end to end: the raster GDAL reads back is the visibility of
// every post from the eye, north up, in the map's UTM zone; a file that
// cannot be written is said so and the session goes on.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "session/session.h"
#include "support/example_session.h"
#include "view/visibility.h"

TEST(WriteVisibility, GdalReadsTheVisibilityOfEveryPost) {
  ExampleSession e(RIDGEVIEW_SOURCE_DIR, false);
  Session& s = e.s;
  const ScratchFolder& folder = e.folder;
  session_feed(s, "mvf1000");  // not the first view: the raster follows the eye
  const SessionStep step = session_feed(s, "wv seen.tif");
  EXPECT_NE(step.printed.find("seen.tif: "), std::string::npos) << step.printed;
  EXPECT_NE(step.printed.find("% of the map seen, UTM zone 16N\n"), std::string::npos) << step.printed;

  HeightField f;
  fill_height_field(f, s.map, s.arena);
  VisibilityRaster expected;
  compute_visibility(f, eye_point(s.map, s.view), expected);

  GDALAllRegister();
  GDALDataset* d = static_cast<GDALDataset*>(GDALOpen(folder.file("seen.tif").c_str(), GA_ReadOnly));
  ASSERT_TRUE(d);
  ASSERT_EQ(d->GetRasterXSize(), 400);
  ASSERT_EQ(d->GetRasterYSize(), 400);
  std::vector<unsigned char> top_first(160000);
  ASSERT_EQ(d->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, 400, 400, top_first.data(), 400, 400, GDT_Byte, 0, 0),
            CE_None);
  int differing = 0;
  for (int row = 0; row < 400; ++row)
    for (int column = 0; column < 400; ++column)
      differing += top_first[static_cast<std::size_t>((399 - row) * 400 + column)] !=
                   expected.visible[static_cast<std::size_t>(post_index(f, column, row))];
  EXPECT_EQ(differing, 0);
  double transform[6];
  ASSERT_EQ(d->GetGeoTransform(transform), CE_None);
  EXPECT_EQ(transform[0], 744660 - 15);
  EXPECT_EQ(transform[3], 4023510 + 15);
  EXPECT_EQ(transform[1], 30);
  EXPECT_EQ(transform[5], -30);
  ASSERT_TRUE(d->GetSpatialRef() && d->GetSpatialRef()->GetAuthorityCode(nullptr));
  EXPECT_STREQ(d->GetSpatialRef()->GetAuthorityCode(nullptr), "32616");
  GDALClose(d);

  // The files the run holds open are never replaced.
  for (const char* held : {"jacksboro.map", "psout"}) {
    SCOPED_TRACE(held);
    const std::string before = folder.read(held);
    const SessionStep refused = session_feed(s, std::string("wv ") + held);
    EXPECT_NE(refused.printed.find(std::string("can't write ") + held + ": the viewer is reading or writing it\n"),
              std::string::npos)
        << refused.printed;
    EXPECT_EQ(folder.read(held), before);
  }

  const SessionStep failed = session_feed(s, "wv no such folder/seen.tif");
  EXPECT_NE(failed.printed.find("can't write no such folder/seen.tif: No such file or directory\n"),
            std::string::npos)
      << failed.printed;
  EXPECT_FALSE(failed.ended);
}
