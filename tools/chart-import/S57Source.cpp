/*
 * Reads one S-57 cell through GDAL into plain records. ReadS57Cell opens the data set with its
 * updates, works out the role of each layer's fields once, and passes the features to a
 * TFeatureCopier, whose thread turns them into TS57Feature records while the calling thread goes
 * on reading. The DSID record goes into the cell's own fields instead and supplies the dates. The
 * copier must be finished before the cell's features are used, and the GDAL error handler pushed
 * at the start stays in place until the data set has been read, so that its messages land in the
 * cell.
 */
#include "tools/chart-import/S57Source.h"

#include "tools/chart-import/BaseIssueDate.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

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

// What a field of a layer holds for the feature record, found once per layer from its field
// names so that the features of the layer are read by index alone.
struct TFieldRole {
    enum class Use { Key, Lnam, Refs, RefRoles, Depth, Attribute } Role = Use::Key;
    OGRFieldType Type = OFTString;
    std::string Name;
};

std::vector<TFieldRole> FieldRoles(const OGRFeatureDefn& defn) {
    // Roles start as Key, so record fields such as RCID or OBJL, for which no branch below sets a
    // role, are passed over by CopyFeature.
    std::vector<TFieldRole> roles(static_cast<size_t>(defn.GetFieldCount()));
    for (int i = 0; i < defn.GetFieldCount(); ++i) {
        const OGRFieldDefn* field = defn.GetFieldDefn(i);
        TFieldRole& role = roles[static_cast<size_t>(i)];
        role.Name = field->GetNameRef();
        role.Type = field->GetType();
        if (role.Name == "LNAM")
            role.Role = TFieldRole::Use::Lnam;
        else if (role.Name == "LNAM_REFS")
            role.Role = TFieldRole::Use::Refs;
        else if (role.Name == "FFPT_RIND")
            role.Role = TFieldRole::Use::RefRoles;
        else if (role.Name == "DEPTH")
            role.Role = TFieldRole::Use::Depth;
        else if (!IsRecordField(role.Name))
            role.Role = TFieldRole::Use::Attribute;
    }
    return roles;
}

TS57Field ReadField(OGRFeature& feature, int index, OGRFieldType type) {
    TS57Field field;
    switch (type) {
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
        // Numbers of a list are kept as text so that both list kinds share List; Integers() parses
        // them back.
        for (int i = 0; i < count; ++i)
            field.List.push_back(std::to_string(values[i]));
        break;
    }
    case OFTStringList: {
        field.Type = TS57Field::Kind::StringList;
        char** values = feature.GetFieldAsStringList(index);
        // The list belongs to the feature and ends with a null pointer; it may itself be null when
        // there are no entries.
        for (int i = 0; values && values[i]; ++i)
            field.List.emplace_back(values[i]);
        break;
    }
    // Every other type, dates included, is kept as the text GDAL formats for it.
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
    // A feature without geometry keeps its default shape and no parts.
    if (!geometry || geometry->IsEmpty())
        return;
    // wkbFlatten drops the Z and M variants of a type, so a point with a height also reaches the
    // wkbPoint case.
    switch (wkbFlatten(geometry->getGeometryType())) {
    case wkbPoint: {
        auto* p = geometry->toPoint();
        out.Geometry = TS57Feature::Shape::Point;
        out.Parts.push_back({{p->getX(), p->getY()}});
        // The DEPTH field takes precedence; the point's Z is used only when no depth has been set
        // yet.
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
        // The outer ring goes in first and the holes after it, each as a part of its own.
        AddRing(polygon->getExteriorRing(), out);
        for (int i = 0; i < polygon->getNumInteriorRings(); ++i)
            AddRing(polygon->getInteriorRing(i), out);
        break;
    }
    case wkbMultiPoint:
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection: {
        // Members add their parts to the same feature: a multi-line of two pieces becomes one Line
        // feature with two parts.
        auto* collection = geometry->toGeometryCollection();
        for (int i = 0; i < collection->getNumGeometries(); ++i)
            ReadGeometry(collection->getGeometryRef(i), out);
        break;
    }
    default:
        break;
    }
}

struct TLayerFields {
    TLayerFields(std::string name, std::vector<TFieldRole> roles) : Class(std::move(name)), Roles(std::move(roles)) {}
    std::string Class;
    std::vector<TFieldRole> Roles;
};

TS57Feature CopyFeature(const TLayerFields& layer, OGRFeature& feature) {
    TS57Feature out;
    out.Class = layer.Class;
    // The smaller of the two counts keeps the index valid for both the feature and the roles.
    const int fields = std::min(feature.GetFieldCount(), static_cast<int>(layer.Roles.size()));
    for (int i = 0; i < fields; ++i) {
        const TFieldRole& role = layer.Roles[static_cast<size_t>(i)];
        if (role.Role == TFieldRole::Use::Key || !feature.IsFieldSetAndNotNull(i))
            continue;
        switch (role.Role) {
        case TFieldRole::Use::Lnam:
            out.Lnam = feature.GetFieldAsString(i);
            break;
        case TFieldRole::Use::Refs:
            out.Refs = ReadField(feature, i, role.Type).List;
            break;
        case TFieldRole::Use::RefRoles:
            out.RefRoles = ReadField(feature, i, role.Type).Integers();
            break;
        case TFieldRole::Use::Depth:
            out.DepthM = feature.GetFieldAsDouble(i);
            out.HasDepth = true;
            break;
        default:
            // Empty values are dropped, so an attribute found in the map has a text or list with
            // content, or is a number.
            if (TS57Field value = ReadField(feature, i, role.Type); !value.IsEmpty())
                out.Attributes.insert_or_assign(role.Name, std::move(value));
        }
    }
    // Must follow the fields, since ReadGeometry looks at HasDepth to decide whether the point's Z
    // is the depth.
    ReadGeometry(feature.GetGeometryRef(), out);
    return out;
}

// Copies the features GDAL has read into plain records on a thread of its own, in the order
// read, while GDAL assembles the next ones (area rings from their edges take it the longest).
// A feature GDAL has handed out is the caller's own and is only read here.
class TFeatureCopier {
public:
    // Both arguments are held by reference and must outlive the copier. onCopied runs on the
    // copier's thread, and out belongs to that thread until Finish returns.
    TFeatureCopier(std::vector<TS57Feature>& out, const std::function<void(const TS57Feature&)>& onCopied)
        : m_out(out), m_onCopied(onCopied), m_thread([this] { Run(); }) {}
    ~TFeatureCopier() { Finish(); }

    // Only the address of layer is stored, so it must stay valid until the feature is copied.
    // m_filling is touched by the adding thread alone and needs no lock.
    void Add(const TLayerFields& layer, OGRFeatureUniquePtr feature) {
        m_filling.push_back({&layer, std::move(feature)});
        if (m_filling.size() >= kBatch)
            Hand();
    }

    // Waits until every feature added is copied.
    void Finish() {
        // A second call, such as the destructor's after an explicit Finish, finds the thread
        // joined and does nothing.
        if (!m_thread.joinable())
            return;
        // The last, partly filled batch has to be queued before m_done is set, or the thread could
        // end without it.
        Hand();
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }

private:
    // Handing over in batches takes the lock once per 64 features: 150 features make two full
    // batches from Add and one of 22 from Finish.
    static constexpr size_t kBatch = 64;
    struct TRead {
        const TLayerFields* Layer;
        OGRFeatureUniquePtr Feature;
    };

    void Hand() {
        if (m_filling.empty())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(m_filling));
        }
        m_filling.clear();   // moved from: empty it for the next batch
        m_changed.notify_one();
    }

    void Run() {
        while (true) {
            std::vector<TRead> batch;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_done || !m_queue.empty(); });
                // Tested instead of m_done, so that batches still queued when Finish is called are
                // copied before the thread ends.
                if (m_queue.empty())
                    return;
                // The batch is taken out under the lock and copied after its release, so the
                // reader can go on queueing.
                batch = std::move(m_queue.front());
                m_queue.pop_front();
            }
            for (TRead& read : batch) {
                // The callback's reference is good only during the call, since a later push_back
                // may move the records.
                m_out.push_back(CopyFeature(*read.Layer, *read.Feature));
                if (m_onCopied)
                    m_onCopied(m_out.back());
            }
        }
    }

    std::vector<TS57Feature>& m_out;
    const std::function<void(const TS57Feature&)>& m_onCopied;
    std::vector<TRead> m_filling;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<TRead>> m_queue;
    bool m_done = false;
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses the mutex, the queue and m_done.
    std::thread m_thread;
};

// GDAL keeps a stack of error handlers per thread, so each worker collects its own cell's
// messages through the handler's user data.
void CPL_STDCALL CollectMessage(CPLErr level, CPLErrorNum, const char* message) {
    auto* messages = static_cast<std::vector<std::string>*>(CPLGetErrorHandlerUserData());
    // Debug output and other levels below a warning are dropped.
    if (level >= CE_Warning && messages)
        messages->push_back(std::string(level == CE_Warning ? "warning: " : "error: ") + message);
}

// The options shape what CopyFeature finds: each sounding becomes a point feature of its own with
// a DEPTH field, and LNAM_REFS carries the links between features. Only the S57 driver may open
// the file. The caller owns the result, which is null on failure.
GDALDataset* OpenCell(const std::string& path, bool applyUpdates) {
    const char* options[] = {applyUpdates ? "UPDATES=APPLY" : "UPDATES=IGNORE", "SPLIT_MULTIPOINT=ON",
                             "ADD_SOUNDG_DEPTH=ON", "LNAM_REFS=ON", "RETURN_LINKAGES=OFF", "RETURN_PRIMITIVES=OFF",
                             "RECODE_BY_DSSI=OFF", "PRESERVE_EMPTY_NUMBERS=OFF", nullptr};
    const char* drivers[] = {"S57", nullptr};
    return GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr);
}

}  // namespace

std::vector<int> TS57Field::Integers() const {
    // A value that is no integer of int's range (NaN, 1e300, a text of forty digits) is left
    // out, as an empty one is: the attribute codes it would stand for go no higher than 255.
    std::vector<int> values;
    auto add = [&](double value) {
        // The test precedes the cast because casting a double outside int's range is undefined.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            values.push_back(static_cast<int>(value));
    };
    auto addText = [&](const std::string& text) {
        char* end = nullptr;
        // strtoll sets errno on overflow but never clears it, so an old error would otherwise
        // reject a good value.
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // end stays at the start when there are no digits; text after the digits is ignored, so
        // "12a" gives 12.
        if (end != text.c_str() && errno == 0)
            add(static_cast<double>(value));
    };
    switch (Type) {
    case Kind::Integer:
        add(static_cast<double>(Integer));
        break;
    case Kind::Real:
        // The cast drops the fraction: 3.7 gives 3.
        add(Real);
        break;
    case Kind::IntegerList:
    case Kind::StringList:
        for (const auto& v : List)
            if (!v.empty())
                addText(v);
        break;
    case Kind::String: {
        size_t start = 0;
        // Empty items are skipped: "4,,6" gives 4 and 6, as the second comma is found at start
        // itself and nothing lies between.
        while (start < Text.size()) {
            size_t comma = Text.find(',', start);
            if (comma == std::string::npos)
                comma = Text.size();
            if (comma > start)
                addText(Text.substr(start, comma - start));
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
    // A number always counts as a value, 0 included; CopyFeature has already passed over unset and
    // null fields.
    default:
        return false;
    }
}

// onFeature is called on the calling thread and onCopied on the copier's; either may be empty.
ErrorOr<TS57Cell> ReadS57Cell(const std::string& path, const std::function<void()>& onFeature,
                              const std::function<void(const TS57Feature&)>& onCopied) {
    static std::once_flag registered;
    // Cells are read on several threads at once, and the drivers must be registered once before
    // the first open.
    std::call_once(registered, [] { GDALAllRegister(); });
    TS57Cell cell;
    cell.Path = path;
    cell.Name = std::filesystem::path(path).stem().string();
    // The handler holds the address of cell.Messages, so it has to be popped on each way out,
    // before cell goes away.
    CPLPushErrorHandlerEx(CollectMessage, &cell.Messages);
    std::unique_ptr<GDALDataset> dataset(OpenCell(path, true));
    if (!dataset) {
        CPLPopErrorHandler();
        // The last message collected is taken as the cause. The handler is already popped, so the
        // trial open of the base cell adds nothing to it.
        std::string why = cell.Messages.empty() ? "GDAL cannot read it" : cell.Messages.back();
        // When the base cell reads alone, an update is what fails; the cell is not imported
        // without it, since the update may carry a new danger.
        if (std::unique_ptr<GDALDataset> base(OpenCell(path, false)); base)
            why = "its updates (" + cell.Name + ".001 ...) do not apply: " + why;
        return Error("cell " + cell.Name + " (" + path + "): " + why);
    }
    {
        TFeatureCopier copier(cell.Features, onCopied);
        std::deque<TLayerFields> layers;   // addresses stay put for the copier
        for (OGRLayer* layer : dataset->GetLayers()) {
            const TLayerFields& fields = layers.emplace_back(layer->GetName(), FieldRoles(*layer->GetLayerDefn()));
            // DSID describes the cell itself: its fields go to cell.Dsid, and its record is
            // neither reported as an object nor copied as a feature.
            const bool isDsid = fields.Class == "DSID";
            layer->ResetReading();
            int64_t count = 0;
            while (OGRFeatureUniquePtr feature{layer->GetNextFeature()}) {
                ++count;
                if (isDsid) {
                    const int n = std::min(feature->GetFieldCount(), static_cast<int>(fields.Roles.size()));
                    for (int i = 0; i < n; ++i)
                        if (feature->IsFieldSetAndNotNull(i))
                            cell.Dsid[fields.Roles[i].Name] = ReadField(*feature, i, fields.Roles[i].Type);
                    continue;
                }
                if (onFeature)
                    onFeature();
                copier.Add(fields, std::move(feature));
            }
            cell.LayerCounts[fields.Class] = count;
        }
        // Needed here rather than left to the destructor: layers is declared later and so
        // destroyed first, while the copier's thread still reads from it.
        copier.Finish();
    }
    dataset.reset();
    // The production date is the base cell's issue date; with updates applied DSID holds the
    // newest update's, so the base cell's record is read on its own.
    auto updn = cell.Dsid.find("DSID_UPDN");
    auto isdt = cell.Dsid.find("DSID_ISDT");
    if (isdt != cell.Dsid.end())
        cell.BaseIssueDate = isdt->second.Text;
    // An update number of "0" or none means that no update was applied, and the date taken above
    // is already the base cell's.
    if (updn != cell.Dsid.end() && updn->second.Text != "0" && !updn->second.Text.empty()) {
        // The base cell's first record holds it; a second GDAL open would read the whole cell again.
        if (auto date = ReadBaseIssueDate(path))
            cell.BaseIssueDate = *date;
        else if (std::unique_ptr<GDALDataset> base(OpenCell(path, false)); base) {
            if (OGRLayer* dsid = base->GetLayerByName("DSID")) {
                dsid->ResetReading();
                if (auto feature = std::unique_ptr<OGRFeature>(dsid->GetNextFeature())) {
                    int index = feature->GetFieldIndex("DSID_ISDT");
                    // The index is -1 when the field does not exist; the date from the updated
                    // DSID then stays.
                    if (index >= 0)
                        cell.BaseIssueDate = feature->GetFieldAsString(index);
                }
            }
        }
    }
    CPLPopErrorHandler();
    return cell;
}
