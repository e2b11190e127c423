/*
 * Checks names for data-set files and moves one data set between its object and a stream that
 * begins with a signature string. Both readers, from a path and from bytes in memory, end in
 * ReadFrom, which turns stream exceptions into error values. Write puts out the signature and then
 * the object, the order ReadFrom expects.
 */
#include "src/mob/DataSetFile.h"

#include "platform/classlib/FileObjectStream.h"
#include "src/framework/SafeFileName.h"
#include "src/mob/GeoDataSet.h"

#include <exception>

namespace DataSetFile {

namespace {

constexpr const char* kSignature = "PVGEODS";

} // namespace

ErrorOr<void> CheckName(std::string_view name) {
    if (auto checked = SafeFileName::Check(name, "data set", kMaxNameLength); checked.IsError())
        return checked;
    // The dot is tested apart from the file-name check because a set's name ends at its file's
    // first dot: "coast.old" would come back as "coast".
    if (name.find('.') != std::string_view::npos)
        return Error("The data set name may not contain \".\"");
    return Ok{};
}

bool IsDataSetFile(const std::string& path) {
    ifpstream in(path.c_str(), fpbase::in | fpbase::binary);
    if (!in.is_open())
        return false;
    try {
        return in.readString() == kSignature;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

ErrorOr<std::unique_ptr<TGeoDataSet>> ReadFrom(ipstream& in, const std::string& name) {
    try {
        if (in.readString() != kSignature)
            return Error("Data set file " + name + " is not a data set file");
        // A null pointer can be read without an exception, so it gets its own error instead of
        // passing as success.
        std::unique_ptr<TGeoDataSet> dataSet = in.readOwnedObject<TGeoDataSet>();
        if (!dataSet)
            return Error("Data set file " + name + " holds no data set");
        return dataSet;
    } catch (const std::exception& failure) {
        return Error("Data set file " + name + " is corrupted: " + failure.what());
    }
}

} // namespace

ErrorOr<std::unique_ptr<TGeoDataSet>> Read(const std::string& path) {
    ifpstream in(path.c_str(), fpbase::in | fpbase::binary);
    if (!in.is_open())
        return Error("Data set file " + path + " cannot be opened");
    return ReadFrom(in, path);
}

ErrorOr<std::unique_ptr<TGeoDataSet>> Parse(std::string bytes, const std::string& name) {
    ipstream in(std::move(bytes), name);
    return ReadFrom(in, name);
}

ErrorOr<void> Write(const std::string& path, const TGeoDataSet& dataSet) {
    ofpstream out(path.c_str(), fpbase::out | fpbase::binary);
    if (!out.is_open())
        return Error("Data set file " + path + " cannot be created");
    try {
        out.writeString(kSignature);
        out.writeObjectPointer(&dataSet);
    } catch (const std::exception& failure) {
        return Error("Data set file " + path + " cannot be written: " + failure.what());
    }
    // Closing is checked too, since buffered bytes can still fail to reach the disk after both
    // writes went through.
    if (!out.close())
        return Error("Data set file " + path + " cannot be written: " + out.LastError());
    return Ok{};
}

} // namespace DataSetFile
