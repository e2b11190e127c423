// Where the tide data file is: the chart dictionary file names it on a line of its own,
//     TIDEDATA /usr/share/xtide/harmonics-dwf-20191229-free.tcd
// (keyword at the start of the line, the path to the end of the line, trimmed). A relative path is
// relative to the dictionary file's folder. Lines starting with ';' are comments; every other line
// belongs to the chart dictionary and is ignored here.
#pragma once

#include "platform/base/ErrorOr.h"

#include <string>
#include <string_view>

namespace tide {

ErrorOr<std::string> readTideDataPath(const std::string& dictionaryFile);
// The same for the dictionary's text, read from dictionaryFile.
ErrorOr<std::string> findTideDataPath(std::string_view dictionaryText, const std::string& dictionaryFile);

} // namespace tide
