// The converters' bad inputs, one row each: the command, what it says, its
// exit status, and that every file that was there before is still there
// byte for byte, with nothing half-written left beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <iterator>
#include <set>
#include <sstream>

#include "common/map_data_file.h"
#include "mkmap/make_map.h"
#include "support/session_runner.h"
#include "tests/geo_fixture.h"

namespace {
std::string gpx_of(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
         "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
         body + "</gpx>\n";
}

// The files every row starts from: rasters around (10 E, 47 N), a map of
// 40 x 40 posts there (1.2 km a side), GPX files on it, off it and broken.
struct Fixture {
  ScratchFolder folder;
  Fixture() {
    write_lonlat_geotiff(folder.file("dem.tif"), 10.0, 47.0, 0.05,
                         [](double, double) { return 100.0; });
    write_lonlat_geotiff(folder.file("furlong.tif"), 10.0, 47.0, 0.05,
                         [](double, double) { return 1.0; });
    set_unit(folder.file("furlong.tif"), "furlong");
    // No data (-9999) over all but the southwest fifth of a degree square.
    const double geo[6] = {9.95, 0.001, 0, 47.05, 0, -0.001};
    write_geotiff(
        folder.file("holes.tif"), 4326, geo, 100, 100,
        [](double lon, double lat) { return lon < 9.99 && lat < 46.99 ? 100.0 : -9999.0; }, true,
        -9999);
    // Heights no post holds: everywhere, beyond a float's range, and at one
    // pixel east of 10 E, north of 47 N.
    write_lonlat_geotiff(folder.file("high.tif"), 10.0, 47.0, 0.05,
                         [](double, double) { return 1e38; });
    write_geotiff(folder.file("double.tif"), 4326, geo, 100, 100,
                  [](double, double) { return 1e300; }, false, 0, GDT_Float64);
    write_geotiff(folder.file("deep.tif"), 4326, geo, 100, 100, [](double lon, double lat) {
      return lon > 10 && lon < 10.001 && lat > 47 && lat < 47.001 ? -40000.0 : 100.0;
    });
    MapRequest rq;
    rq.raster_path = folder.file("dem.tif");
    rq.centre_lon = 10;
    rq.centre_lat = 47;
    rq.nx = rq.ny = 40;
    MadeMap made;
    std::string error;
    if (!make_map(rq, made, error) ||
        !write_map_data_file(folder.file("good.map"), made.header, made.posts, error))
      ADD_FAILURE() << error;
    MapHeader bad = made.header;
    bad.lon_origin = std::nan("");
    write_map_data_file(folder.file("nan.map"), bad, made.posts, error);
    bad = made.header;
    bad.coef[5] = HUGE_VAL;
    write_map_data_file(folder.file("coef.map"), bad, made.posts, error);
    // Across the map, corner to corner: densified to some 50 points.
    folder.write("walk.gpx", gpx_of("<trk><trkseg><trkpt lat=\"46.9955\" lon=\"9.993\"/>"
                                    "<trkpt lat=\"47.005\" lon=\"10.0075\"/></trkseg></trk>\n"));
    folder.write("off.gpx", gpx_of("<trk><trkseg><trkpt lat=\"47\" lon=\"11\"/>"
                                   "<trkpt lat=\"47.1\" lon=\"11\"/></trkseg></trk>\n"));
    folder.write("bad.gpx", gpx_of("<trk><trkseg>\n"
                                   "<trkpt lat=\"abc\" lon=\"10\"/>\n"
                                   "<trkpt lat=\"47\" lon=\"nan\"/>\n"
                                   "<trkpt lat=\"1e308\" lon=\"10\"/>\n"
                                   "<trkpt lat=\"47.001\" lon=\"10.001\"/>\n"
                                   "</trkseg></trk>\n"));
    // Points outside the segment or route being read: a trkseg inside
    // extensions opened no segment, an rte inside a trk is no route.
    folder.write("stray.gpx",
                 gpx_of("<trk><extensions><trkseg><trkpt lat=\"36.27\" lon=\"-84.21\"/></trkseg>"
                        "</extensions></trk>\n"));
    folder.write("mixed.gpx", gpx_of("<trk><rte><rtept lat=\"47\" lon=\"10\"/></rte>\n"
                                     "<trkseg><trkpt lat=\"47.001\" lon=\"10.001\"/></trkseg></trk>\n"
                                     "<rte><extensions><rtept lat=\"47\" lon=\"10\"/></extensions></rte>\n"));
    folder.write("allbad.gpx", gpx_of("<rte>\n<rtept lat=\"47\"/>\n<rtept lat=\"47\" "
                                      "lon=\"inf\"/>\n</rte>\n"));
    // More pieces than the store holds: each track one point on the map.
    std::string many;
    for (int t = 0; t < 43000; ++t) many += "<trk><trkseg><trkpt lat=\"47\" lon=\"10\"/></trkseg></trk>\n";
    folder.write("many.gpx", gpx_of(many));
    // Waypoints whose names the viewer would not read back as written.
    folder.write("names.gpx", gpx_of("<wpt lat=\"47\" lon=\"10\"><name> #hidden</name></wpt>\n"
                                     "<wpt lat=\"47\" lon=\"10\"><name>   </name></wpt>\n"
                                     "<wpt lat=\"47\" lon=\"10\"><name>&#9;tabbed</name></wpt>\n"
                                     "<trk><trkseg><trkpt lat=\"47\" lon=\"10\"/></trkseg></trk>\n"));
    folder.write("notes.txt", "my notes, not a trail file\n");
    folder.write("old.trails", "; trail data file: an older one\n3\n");
  }
  static void set_unit(const std::string& path, const char* unit) {
    GDALDataset* tiff = static_cast<GDALDataset*>(GDALOpen(path.c_str(), GA_Update));
    tiff->GetRasterBand(1)->SetUnitType(unit);
    GDALClose(tiff);
  }
};

struct Case {
  const char* name;
  std::string command;  // run in the row's folder; mkmap and gpx stand for the programs
  int status;
  std::vector<std::string> messages;  // each somewhere in the standard error
  std::string written = "";           // the files the row may create or replace, blank-separated
};

// The names of a blank-separated list.
std::set<std::string> names_of(const std::string& list) {
  std::istringstream words(list);
  return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}
}  // namespace

TEST(ConverterBadInput, RefusedWithAMessageAndNothingLost) {
  const Fixture fixture;
  const std::string centre = "--centre 10 47 --size 40 40 ";
  const std::string big = "--centre 10 47 --size 400 400 ";
  const Case cases[] = {
      // An output that is an input, by name or by link, or that is not ours.
      {"mkmap raster given twice", "mkmap " + centre + "dem.tif dem.tif", 1,
       {"refusing to write the map data file 'dem.tif' over the input 'dem.tif'"}},
      {"mkmap output a hard link to the raster", "mkmap " + centre + "dem.tif hard.tif", 1,
       {"over the input 'dem.tif'"}},
      {"mkmap over a file that is not a map", "mkmap " + centre + "dem.tif notes.txt", 1,
       {"'notes.txt' exists and is not a map data file; give --force"}},
      {"mkmap over a folder", "mkmap " + centre + "dem.tif folder", 1,
       {"'folder' exists and is not a regular file"}},
      {"mkmap --force replaces a foreign file", "mkmap --force " + centre + "dem.tif notes.txt",
       0, {}, "notes.txt"},
      {"mkmap replaces a map of its own", "mkmap " + centre + "dem.tif good.map", 0, {},
       "good.map"},
      {"gpx trail file forgotten", "gpx good.map off.gpx walk.gpx", 1,
       {"'off.gpx' exists and is not a trail data file; give --force"}},
      {"gpx trail file is the GPX file", "gpx good.map walk.gpx walk.gpx", 1,
       {"over the input 'walk.gpx'"}},
      {"gpx trail file a symbolic link to the GPX", "gpx good.map soft.gpx walk.gpx", 1,
       {"over the input 'walk.gpx'"}},
      {"gpx trail file is the map", "gpx good.map good.map walk.gpx", 1,
       {"over the input 'good.map'"}},
      {"gpx over a file that is not a trail file", "gpx good.map notes.txt walk.gpx", 1,
       {"'notes.txt' exists and is not a trail data file"}},
      {"gpx replaces a trail file of its own", "gpx good.map old.trails walk.gpx", 0, {},
       "old.trails"},
      {"gpx points file is the GPX", "gpx --points walk.gpx good.map t.trails walk.gpx", 1,
       {"refusing to write the named-points file 'walk.gpx' over the input"}},
      {"gpx points file is the trail file", "gpx --points t.trails good.map t.trails walk.gpx",
       1, {"the named-points file would be the trail data file"}},
      {"gpx points file not ours", "gpx --points notes.txt good.map t.trails walk.gpx", 1,
       {"'notes.txt' exists and is not a named-points file"}},
      {"gpx points file is the new trail file by another name",
       "gpx --points ./new.trails good.map new.trails walk.gpx", 1,
       {"the named-points file would be the trail data file 'new.trails'"}},
      {"gpx points file is the new trail file through a link to its folder",
       "gpx --points here/new.trails good.map new.trails walk.gpx", 1,
       {"the named-points file would be the trail data file 'new.trails'"}},
      {"gpx points file in a missing folder", "gpx --points none/t.points good.map t.trails walk.gpx",
       1, {"cannot write named-points file 'none/t.points': No such file or directory"}},
      {"gpx names the viewer would drop or misread", "gpx good.map t.trails names.gpx", 0,
       {"waypoint ' #hidden' left out: a name may not begin with '#'",
        "waypoint '   ' left out: its name is blank"},
       "t.trails t.points"},
      // A full disk, as a file-size limit: the old file stays whole.
      {"mkmap past the file-size limit", "ulimit -f 64; mkmap " + big + "big.tif good.map", 1,
       {"cannot write map data file 'good.map': File too large"}},
      {"gpx past the file-size limit", "ulimit -f 1; gpx good.map old.trails walk.gpx", 1,
       {"cannot write trail data file 'old.trails': File too large"}},
      // Files that are not files.
      {"gpx GPX is a FIFO", "gpx good.map t.trails fifo", 1, {"not a regular file"}},
      {"gpx GPX is an endless device", "gpx good.map t.trails /dev/zero", 1,
       {"not a regular file"}},
      {"gpx map is a FIFO", "gpx fifo t.trails walk.gpx", 1, {"not a regular file"}},
      {"mkmap raster is a FIFO", "mkmap " + centre + "fifo x.map", 1, {"not a regular file"}},
      // Coordinates that are no place, and maps whose fields are not numbers.
      {"gpx bad points named, the good one kept", "gpx good.map t.trails bad.gpx", 0,
       {"bad.gpx:4: track point left out: latitude 'abc' is not a latitude",
        "bad.gpx:5: track point left out: longitude 'nan' is not a longitude",
        "bad.gpx:6: track point left out: latitude '1e308'"},
       "t.trails"},
      {"gpx nothing good left", "gpx good.map t.trails allbad.gpx", 1,
       {"allbad.gpx:4: route point left out: it has no longitude",
        "allbad.gpx:5: route point left out: longitude 'inf'", "no good track or route point"}},
      {"gpx track point in a segment inside extensions", "gpx good.map t.trails stray.gpx", 1,
       {"stray.gpx:3: track point left out: it is not in a track's segment",
        "no good track or route point"}},
      {"gpx stray points named, the segment's kept", "gpx good.map t.trails mixed.gpx", 0,
       {"mixed.gpx:3: route point left out: it is not in a route",
        "mixed.gpx:5: route point left out: it is not in a route"},
       "t.trails"},
      {"gpx map origin not a number", "gpx nan.map t.trails walk.gpx", 1,
       {"map data file 'nan.map': its longitude origin is not a longitude"}},
      {"gpx map coefficient infinite", "gpx coef.map t.trails walk.gpx", 1,
       {"its coefficient 6 of 21 is not a finite number"}},
      // Nothing on the map, or more than the viewer can hold.
      {"gpx every point off the map", "gpx good.map t.trails off.gpx", 1,
       {"none of the 2 track and route points of the GPX files lies on the map 'good.map'"}},
      {"gpx too many pieces", "gpx good.map t.trails many.gpx", 1,
       {"do not fit the viewer's trail store", "258001 words needed, 254988 free"}},
      // Heights in a unit not known, and areas mostly without data.
      {"mkmap unknown unit", "mkmap " + centre + "furlong.tif x.map", 1,
       {"gives its heights in 'furlong', a unit not known here; give --z-unit"}},
      {"mkmap unknown unit told", "mkmap --z-unit m " + centre + "furlong.tif x.map", 0, {},
       "x.map"},
      {"mkmap --z-unit unknown", "mkmap --z-unit furlong " + centre + "dem.tif x.map", 1,
       {"unknown --z-unit 'furlong'"}},
      {"mkmap mostly no data", "mkmap " + centre + "holes.tif x.map", 1,
       {"% of the posts have no data (more than 20 %)", "give --allow-nodata"}},
      {"mkmap heights beyond 16 bits", "mkmap " + centre + "high.tif x.map", 1,
       {"raster 'high.tif' gives the post in column 0, row 0 at (", " a height of 1e+38 m, "
        "outside the -32768 to 32767 m a map data file holds"}},
      {"mkmap heights beyond a float", "mkmap " + centre + "double.tif x.map", 1,
       {"a height of 1e+300 m, outside"}},
      {"mkmap one post too deep", "mkmap " + centre + "deep.tif x.map", 1,
       {"gives the post in column 20, row 20 at (10.000463, 47.000362) a height of -33179.6 m"}},
      {"mkmap mostly no data allowed", "mkmap --allow-nodata " + centre + "holes.tif x.map", 0,
       {}, "x.map"},
  };
  // A 400 x 400 raster for the map that outgrows the file-size limit.
  const ScratchFolder large;
  write_lonlat_geotiff(large.file("big.tif"), 10.0, 47.0, 0.1, [](double, double) { return 100.0; });
  const std::string big_tif = large.read("big.tif");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    for (const auto& [name, bytes] : snapshot(fixture.folder)) folder.write(name, bytes);
    if (c.command.find("big.tif") != std::string::npos) folder.write("big.tif", big_tif);
    ASSERT_EQ(link(folder.file("dem.tif").c_str(), folder.file("hard.tif").c_str()), 0);
    ASSERT_EQ(symlink("walk.gpx", folder.file("soft.gpx").c_str()), 0);
    ASSERT_EQ(symlink(".", folder.file("here").c_str()), 0);
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.file("folder").c_str(), 0700), 0);
    const auto before = snapshot(folder);

    std::string command = c.command;
    for (const auto& [word, program] : {std::pair<std::string, std::string>{"mkmap ", MKMAP_PROGRAM},
                                        {"gpx ", GPX_PROGRAM}}) {
      const std::size_t at = command.find(word);
      if (at == 0 || (at != std::string::npos && command[at - 1] == ' '))
        command.replace(at, word.size(), program + " ");
    }
    std::string err;
    EXPECT_EQ(run_program("cd " + folder.path + " && " + command, folder, err), c.status);
    for (const std::string& message : c.messages)
      EXPECT_NE(err.find(message), std::string::npos) << message << "\n" << err;
    if (c.status != 0) {
      EXPECT_NE(err.find("ridgeview-"), std::string::npos) << err;
    }

    // Every file as it was (but those the row writes), and no other file.
    const auto after = snapshot(folder);
    const std::set<std::string> written = names_of(c.written);
    for (const auto& [name, bytes] : before)
      if (!written.count(name)) {
        EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name;
      }
    for (const auto& [name, bytes] : after) {
      EXPECT_TRUE(before.count(name) || written.count(name)) << "left behind: " << name;
    }
    for (const std::string& name : written) {
      EXPECT_TRUE(after.count(name)) << name;
      if (name.find(".map") != std::string::npos || name == "notes.txt") {
        EXPECT_TRUE(is_map_data_file(folder.file(name)));
      }
    }
  }
}
