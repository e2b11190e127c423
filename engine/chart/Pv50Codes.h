// Codes of the chart dictionary (data/PV50ATTR.DIC) that the engine and the chart tools
// build objects with. Everything else is looked up in the dictionary by its S-57 source.
#pragma once

#include <cstdint>

namespace Pv50 {

// Classes.
constexpr uint16_t kBeaconFirst = 5, kBeaconLast = 9;           // BCNCAR .. BCNSPP
// These numbers are the dictionary's own, not the S-57 object codes: M_COVR is 302 in S-57 and 242
// here. The dictionary parser does not compare them with the file, so a code changed there must be
// changed here too.
constexpr uint16_t kBuilding = 13;                              // BUISGL
// Both ends of a first and last pair belong to the range: 15 to 20 spans six buoy classes, as 5 to
// 9 spans five beacon classes.
constexpr uint16_t kBuoyFirst = 15, kBuoyLast = 20;             // BOYCAR .. BOYSPP
constexpr uint16_t kDaymark = 41;
constexpr uint16_t kDepthArea = 44;
constexpr uint16_t kDepthContour = 45;
constexpr uint16_t kSounding = 46;
constexpr uint16_t kDredgedArea = 50;
constexpr uint16_t kFogSignal = 62;
constexpr uint16_t kLandArea = 81;
constexpr uint16_t kLandmark = 84;
constexpr uint16_t kLight = 86;
constexpr uint16_t kLightFloat = 88, kLightVessel = 89;
constexpr uint16_t kMooring = 97;
constexpr uint16_t kObstruction = 99;
constexpr uint16_t kPile = 103;
constexpr uint16_t kPlatform = 109;
constexpr uint16_t kRadarReflector = 117;
constexpr uint16_t kRadarTransponder = 119;
constexpr uint16_t kRestrictedArea = 128;
constexpr uint16_t kSiloTank = 140;
constexpr uint16_t kTopmark = 157;
constexpr uint16_t kTower = 158;
constexpr uint16_t kRock = 168;
constexpr uint16_t kWreck = 176;
constexpr uint16_t kLitStructure = 185;
constexpr uint16_t kComplex = 186;
constexpr uint16_t kLightedBuoy = 187;
constexpr uint16_t kBeaconStructure = 188;
constexpr uint16_t kMooringBuoy = 200;
constexpr uint16_t kGenericBeacon = 203;
constexpr uint16_t kChartInformation = 217;
constexpr uint16_t kCoverage = 242;                             // M_COVR
constexpr uint16_t kNavigationalSystem = 246;                   // M_NSYS
constexpr uint16_t kQuality = 248;                              // M_QUAL

// Attributes.
constexpr uint16_t kCatRea = 43;
// Attribute codes are numbered apart from class codes and looked up in a table of their own, so
// the same number occurs in both: 84 is kLandmark as a class and kMarSys as an attribute. Both are
// plain uint16_t, so the compiler does not notice when one is passed for the other.
constexpr uint16_t kDrval1 = 66;
constexpr uint16_t kDrval2 = 67;
constexpr uint16_t kHorDat = 75;
constexpr uint16_t kObjNam = 80;
constexpr uint16_t kMarSys = 84;
constexpr uint16_t kRestrn = 95;
constexpr uint16_t kSorInd = 108;
constexpr uint16_t kValDco = 113;
constexpr uint16_t kValSou = 116;
constexpr uint16_t kVerDat = 121;
constexpr uint16_t kDepthEstimated = 130;
constexpr uint16_t kCatCov = 146;
constexpr uint16_t kCatZoc = 148;
constexpr uint16_t kCScale = 151;
constexpr uint16_t kDUnits = 152;
constexpr uint16_t kHUnits = 154;
constexpr uint16_t kLastUpdate = 156;
constexpr uint16_t kProductionDate = 174;
constexpr uint16_t kQualityRating = 175;

}  // namespace Pv50
