#include "tools/chart-import/S57Source.h"

#include "tools/chart-import/BaseIssueDate.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

// Fields of the OGR S-57 layers that are record keys, not S-57 attributes.
bool IsRecordField(const std::string& name) {
    static const char* kFields[] = {"RCID", "PRIM", "GRUP", "OBJL", "RVER", "AGEN", "FIDN", "FIDS", "LNAM",
                                    "LNAM_REFS", "FFPT_RIND", "DEPTH"};
    for (const char* f : kFields)
        if (name == f)
            return true;
    return false;
}

TS57Field ReadField(OGRFeature& feature, int index) {
    TS57Field field;
    const OGRFieldDefn* defn = feature.GetFieldDefnRef(index);
    switch (defn->GetType()) {
    case OFTInteger:
    case OFTInteger64:
        field.Type = TS57Field::Kind::Integer;
        field.Integer = feature.GetFieldAsInteger64(index);
        break;
    case OFTReal:
        field.Type = TS57Field::Kind::Real;
        field.Real = feature.GetFieldAsDouble(index);
        break;
    case OFTIntegerList: {
        field.Type = TS57Field::Kind::IntegerList;
        int count = 0;
        const int* values = feature.GetFieldAsIntegerList(index, &count);
        for (int i = 0; i < count; ++i)
            field.List.push_back(std::to_string(values[i]));
        break;
    }
    case OFTStringList: {
        field.Type = TS57Field::Kind::StringList;
        char** values = feature.GetFieldAsStringList(index);
        for (int i = 0; values && values[i]; ++i)
            field.List.emplace_back(values[i]);
        break;
    }
    default:
        field.Type = TS57Field::Kind::String;
        field.Text = feature.GetFieldAsString(index);
    }
    return field;
}

void AddRing(const OGRLinearRing* ring, TS57Feature& out) {
    std::vector<TS57Position> part;
    for (int i = 0; i < ring->getNumPoints(); ++i)
        part.push_back({ring->getX(i), ring->getY(i)});
    out.Parts.push_back(std::move(part));
}

void ReadGeometry(const OGRGeometry* geometry, TS57Feature& out) {
    if (!geometry || geometry->IsEmpty())
        return;
    switch (wkbFlatten(geometry->getGeometryType())) {
    case wkbPoint: {
        auto* p = geometry->toPoint();
        out.Geometry = TS57Feature::Shape::Point;
        out.Parts.push_back({{p->getX(), p->getY()}});
        if (!out.HasDepth && p->Is3D()) {
            out.DepthM = p->getZ();
            out.HasDepth = true;
        }
        break;
    }
    case wkbLineString: {
        auto* line = geometry->toLineString();
        out.Geometry = TS57Feature::Shape::Line;
        std::vector<TS57Position> part;
        for (int i = 0; i < line->getNumPoints(); ++i)
            part.push_back({line->getX(i), line->getY(i)});
        out.Parts.push_back(std::move(part));
        break;
    }
    case wkbPolygon: {
        auto* polygon = geometry->toPolygon();
        out.Geometry = TS57Feature::Shape::Area;
        AddRing(polygon->getExteriorRing(), out);
        for (int i = 0; i < polygon->getNumInteriorRings(); ++i)
            AddRing(polygon->getInteriorRing(i), out);
        break;
    }
    case wkbMultiPoint:
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection: {
        auto* collection = geometry->toGeometryCollection();
        for (int i = 0; i < collection->getNumGeometries(); ++i)
            ReadGeometry(collection->getGeometryRef(i), out);
        break;
    }
    default:
        break;
    }
}

// GDAL keeps a stack of error handlers per thread, so each worker collects its own cell's
// messages through the handler's user data.
void CPL_STDCALL CollectMessage(CPLErr level, CPLErrorNum, const char* message) {
    auto* messages = static_cast<std::vector<std::string>*>(CPLGetErrorHandlerUserData());
    if (level >= CE_Warning && messages)
        messages->push_back(std::string(level == CE_Warning ? "warning: " : "error: ") + message);
}

GDALDataset* OpenCell(const std::string& path, bool applyUpdates) {
    const char* options[] = {applyUpdates ? "UPDATES=APPLY" : "UPDATES=IGNORE", "SPLIT_MULTIPOINT=ON",
                             "ADD_SOUNDG_DEPTH=ON", "LNAM_REFS=ON", "RETURN_LINKAGES=OFF", "RETURN_PRIMITIVES=OFF",
                             "RECODE_BY_DSSI=OFF", "PRESERVE_EMPTY_NUMBERS=OFF", nullptr};
    const char* drivers[] = {"S57", nullptr};
    return GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr);
}

}  // namespace

std::vector<int> TS57Field::Integers() const {
    std::vector<int> values;
    switch (Type) {
    case Kind::Integer:
        values.push_back(static_cast<int>(Integer));
        break;
    case Kind::Real:
        values.push_back(static_cast<int>(Real));
        break;
    case Kind::IntegerList:
    case Kind::StringList:
        for (const auto& v : List)
            if (!v.empty())
                values.push_back(std::atoi(v.c_str()));
        break;
    case Kind::String: {
        size_t start = 0;
        while (start < Text.size()) {
            size_t comma = Text.find(',', start);
            if (comma == std::string::npos)
                comma = Text.size();
            if (comma > start)
                values.push_back(std::atoi(Text.substr(start, comma - start).c_str()));
            start = comma + 1;
        }
        break;
    }
    }
    return values;
}

bool TS57Field::IsEmpty() const {
    switch (Type) {
    case Kind::String:
        return Text.empty();
    case Kind::IntegerList:
    case Kind::StringList:
        return List.empty();
    default:
        return false;
    }
}

ErrorOr<TS57Cell> ReadS57Cell(const std::string& path, const std::function<void()>& onFeature) {
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    TS57Cell cell;
    cell.Path = path;
    cell.Name = std::filesystem::path(path).stem().string();
    CPLPushErrorHandlerEx(CollectMessage, &cell.Messages);
    std::unique_ptr<GDALDataset> dataset(OpenCell(path, true));
    if (!dataset) {
        CPLPopErrorHandler();
        std::string why = cell.Messages.empty() ? "GDAL cannot read it" : cell.Messages.back();
        // When the base cell reads alone, an update is what fails; the cell is not imported
        // without it, since the update may carry a new danger.
        if (std::unique_ptr<GDALDataset> base(OpenCell(path, false)); base)
            why = "its updates (" + cell.Name + ".001 ...) do not apply: " + why;
        return Error("cell " + cell.Name + " (" + path + "): " + why);
    }
    for (OGRLayer* layer : dataset->GetLayers()) {
        std::string name = layer->GetName();
        layer->ResetReading();
        int64_t count = 0;
        for (auto& feature : *layer) {
            ++count;
            if (name == "DSID") {
                for (int i = 0; i < feature->GetFieldCount(); ++i)
                    if (feature->IsFieldSetAndNotNull(i))
                        cell.Dsid[feature->GetFieldDefnRef(i)->GetNameRef()] = ReadField(*feature, i);
                continue;
            }
            if (onFeature)
                onFeature();
            TS57Feature out;
            out.Class = name;
            for (int i = 0; i < feature->GetFieldCount(); ++i) {
                if (!feature->IsFieldSetAndNotNull(i))
                    continue;
                std::string field = feature->GetFieldDefnRef(i)->GetNameRef();
                if (field == "LNAM")
                    out.Lnam = feature->GetFieldAsString(i);
                else if (field == "LNAM_REFS")
                    out.Refs = ReadField(*feature, i).List;
                else if (field == "FFPT_RIND")
                    out.RefRoles = ReadField(*feature, i).Integers();
                else if (field == "DEPTH") {
                    out.DepthM = feature->GetFieldAsDouble(i);
                    out.HasDepth = true;
                } else if (!IsRecordField(field)) {
                    TS57Field value = ReadField(*feature, i);
                    if (!value.IsEmpty())
                        out.Attributes[field] = std::move(value);
                }
            }
            ReadGeometry(feature->GetGeometryRef(), out);
            cell.Features.push_back(std::move(out));
        }
        cell.LayerCounts[name] = count;
    }
    dataset.reset();
    // The production date is the base cell's issue date; with updates applied DSID holds the
    // newest update's, so the base cell's record is read on its own.
    auto updn = cell.Dsid.find("DSID_UPDN");
    auto isdt = cell.Dsid.find("DSID_ISDT");
    if (isdt != cell.Dsid.end())
        cell.BaseIssueDate = isdt->second.Text;
    if (updn != cell.Dsid.end() && updn->second.Text != "0" && !updn->second.Text.empty()) {
        // The base cell's first record holds it; a second GDAL open would read the whole cell again.
        if (auto date = ReadBaseIssueDate(path))
            cell.BaseIssueDate = *date;
        else if (std::unique_ptr<GDALDataset> base(OpenCell(path, false)); base) {
            if (OGRLayer* dsid = base->GetLayerByName("DSID")) {
                dsid->ResetReading();
                if (auto feature = std::unique_ptr<OGRFeature>(dsid->GetNextFeature())) {
                    int index = feature->GetFieldIndex("DSID_ISDT");
                    if (index >= 0)
                        cell.BaseIssueDate = feature->GetFieldAsString(index);
                }
            }
        }
    }
    CPLPopErrorHandler();
    return cell;
}
