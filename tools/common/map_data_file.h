// Map data files as the converters write and read them: the 212-byte header
// and the grid records, little-endian. The viewer's own loader stays the
// authority on how the file is read; this is its writing counterpart.
#pragma once
#include <string>
#include <vector>

#include "terrain/map_file.h"
#include "view/view_geometry.h"

// Writes the header fields (x_first .. coef) and the posts, column after
// column, south to north. posts.size() must be nx * ny. Returns false with
// a message when the file cannot be written.
bool write_map_data_file(const std::string& path, const MapHeader& header,
                         const std::vector<i16>& posts, std::string& error);

// Reads the header of a map data file and derives nx, ny and the area
// bounds as the viewer does. Returns false with a message for a file that
// cannot be read, is shorter than its header or whose grid size the viewer
// would refuse.
bool read_map_data_header(const std::string& path, MapHeader& header, std::string& error);

// "" for a header whose origins and coefficients are finite numbers and
// places on the earth; otherwise a message naming the file and the field.
std::string map_field_error(const std::string& path, const MapHeader& header);

// A map data file as the converter writes it: a header the viewer takes and
// exactly the posts it announces.
bool is_map_data_file(const std::string& path);

// The conversion coefficients of a header as the viewer's loader hands them
// to the view geometry.
GridTransform grid_transform_of(const MapHeader& header);
