// The data-set files of the mariner database: "<name>.gds" in the database's directory, an
// object stream holding the signature string "PVGEODS" and one TGeoDataSet object. Files are
// saved whole or not at all (temporary file, sync, rename), so a failure or a crash while
// saving keeps the previous file.
//
// A set's name is its file's name up to the first ".", so a set name holds no "." and is a
// name the directory can hold safely.
#pragma once

#include "platform/base/ErrorOr.h"

#include <memory>
#include <string>
#include <string_view>

class TGeoDataSet;

namespace DataSetFile {

constexpr std::size_t kMaxNameLength = 200;
constexpr const char* kExtension = ".gds";

// Ok, or the text that tells why the name cannot name a data set.
ErrorOr<void> CheckName(std::string_view name);
// True when the file opens as an object stream whose first string is the signature.
bool IsDataSetFile(const std::string& path);
// The set of the file, not yet attached to a database; the error names the file and the cause.
ErrorOr<std::unique_ptr<TGeoDataSet>> Read(const std::string& path);
// The same from a file's bytes; `name` stands for the file in the error.
ErrorOr<std::unique_ptr<TGeoDataSet>> Parse(std::string bytes, const std::string& name);
// The error names the file and the cause; the previous file is then as it was.
ErrorOr<void> Write(const std::string& path, const TGeoDataSet& dataSet);

} // namespace DataSetFile
