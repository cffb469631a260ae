// Helpers for table tests: table text as the bytes a file read delivers.
#pragma once
#include <string_view>

#include "tables/data_stream_reader.h"

inline TableBytes Bytes(std::string_view text) { return TableBytes(text.begin(), text.end()); }
