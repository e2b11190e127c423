/*
 * Chooses the drawing function for each chart class and decides whether an object is shown.
 * BuildChartRuleTable walks the dictionary's classes, cuts each source name down to its acronym,
 * resolves it through ChartRuleFor and stores the result under the class code, so that drawing can
 * index by code and compare no strings. A null entry means that nothing is drawn. ChartObjectShown
 * is independent of that table.
 */
#include "engine/pres/ChartRules.h"

#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/GdbObject.h"
#include "engine/pres/RuleFunctions.h"
#include "engine/pres/RuleSupport.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct RuleEntry {
    std::string_view acronym;
    TPresDrawFunc rule;
};

// By S-57 class. Classes not listed draw through OtherFeature; the meta classes (M_...) and
// the complex objects' own records draw nothing.
constexpr std::array kRules = {
    RuleEntry{"DEPARE", Rules::DepthArea},       RuleEntry{"DRGARE", Rules::DepthArea},
    RuleEntry{"LNDARE", Rules::LandArea},        RuleEntry{"BUAARE", Rules::BuiltUpArea},
    RuleEntry{"RESARE", Rules::RestrictedArea},  RuleEntry{"MIPARE", Rules::RestrictedArea},
    RuleEntry{"CTNARE", Rules::CautionArea},     RuleEntry{"ACHARE", Rules::AnchorageArea},
    RuleEntry{"ACHBRT", Rules::AnchorageArea},   RuleEntry{"CBLARE", Rules::CableOrPipeArea},
    RuleEntry{"PIPARE", Rules::CableOrPipeArea}, RuleEntry{"FAIRWY", Rules::Fairway},
    RuleEntry{"TSEZNE", Rules::TrafficZone},     RuleEntry{"TSSLPT", Rules::TrafficLane},
    RuleEntry{"COALNE", Rules::Coastline},       RuleEntry{"SLCONS", Rules::Coastline},
    RuleEntry{"DEPCNT", Rules::DepthContour},    RuleEntry{"CBLSUB", Rules::CableOrPipe},
    RuleEntry{"CBLOHD", Rules::CableOrPipe},     RuleEntry{"PIPSOL", Rules::CableOrPipe},
    RuleEntry{"PIPOHD", Rules::CableOrPipe},     RuleEntry{"NAVLNE", Rules::NavigationLine},
    RuleEntry{"RECTRC", Rules::RecommendedTrack}, RuleEntry{"DWRTCL", Rules::RecommendedTrack},
    RuleEntry{"TSELNE", Rules::TrafficLine},     RuleEntry{"TSSBND", Rules::TrafficLine},
    RuleEntry{"SOUNDG", Rules::Sounding},        RuleEntry{"UWTROC", Rules::Rock},
    RuleEntry{"WRECKS", Rules::Wreck},           RuleEntry{"OBSTRN", Rules::Obstruction},
    RuleEntry{"BOYCAR", Rules::Buoy},            RuleEntry{"BOYINB", Rules::Buoy},
    RuleEntry{"BOYISD", Rules::Buoy},            RuleEntry{"BOYLAT", Rules::Buoy},
    RuleEntry{"BOYSAW", Rules::Buoy},            RuleEntry{"BOYSPP", Rules::Buoy},
    RuleEntry{"BCNCAR", Rules::Beacon},          RuleEntry{"BCNISD", Rules::Beacon},
    RuleEntry{"BCNLAT", Rules::Beacon},          RuleEntry{"BCNSAW", Rules::Beacon},
    RuleEntry{"BCNSPP", Rules::Beacon},          RuleEntry{"TOPMAR", Rules::Topmark},
    RuleEntry{"LIGHTS", Rules::Light},           RuleEntry{"LNDMRK", Rules::Landmark},
    RuleEntry{"BUISGL", Rules::Landmark},        RuleEntry{"SILTNK", Rules::Landmark},
    RuleEntry{"SEAARE", Rules::PlaceName},       RuleEntry{"LNDRGN", Rules::PlaceName},
    RuleEntry{"PONTON", Rules::FloatingStructure}, RuleEntry{"FLODOC", Rules::FloatingStructure},
    RuleEntry{"HULKES", Rules::FloatingStructure}, RuleEntry{"UNSARE", Rules::UnsurveyedArea},
};

constexpr std::int32_t kDepthContourClass = 45;

// Without a slash, find returns npos and the whole name is kept; "DEPARE/X" gives "DEPARE". The
// result is a view into source and must not outlive it.
std::string_view BareAcronym(std::string_view source) { return source.substr(0, source.find('/')); }

} // namespace

// Depth contours pass before Rules::Visible is asked, so its answer cannot hide them here.
bool ChartObjectShown(const TMapContext* context, const TGdbObject* object) {
    return object->GetLabel() == kDepthContourClass || Rules::Visible(context, object);
}

TPresDrawFunc ChartRuleFor(std::string_view acronym) {
    // Exact, case-sensitive match, tried before the prefix tests below, so an "M_" or "C_" class
    // added to kRules would get its rule.
    for (const RuleEntry& e : kRules)
        if (e.acronym == acronym)
            return e.rule;
    // "M_QUAL" ends here with null, while an unlisted name such as "BRIDGE" goes on to
    // OtherFeature.
    if (acronym.empty() || acronym.starts_with("M_") || acronym.starts_with("C_"))
        return nullptr;
    return Rules::OtherFeature;
}

std::vector<TPresDrawFunc> BuildChartRuleTable(const TGdbDictionary& dictionary) {
    std::vector<TPresDrawFunc> table;
    const auto* chart = dynamic_cast<const TPv50Dictionary*>(&dictionary);
    // Any other kind of dictionary yields an empty table, so callers must check the size before
    // indexing by class code.
    if (!chart)
        return table;
    for (const TPv50ClassInfo& info : chart->Classes()) {
        // Codes may come in any order and leave gaps: code 45 arriving first makes 46 entries,
        // with 0 to 44 null until their classes turn up. The table only grows, and if a code
        // repeats, the later class wins. The cast comes before the + 1 so that the sum is not
        // limited to the range of Code's own type.
        if (info.Code >= table.size())
            table.resize(static_cast<std::size_t>(info.Code) + 1, nullptr);
        table[info.Code] = ChartRuleFor(BareAcronym(info.Source));
    }
    return table;
}
