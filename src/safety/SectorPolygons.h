// The polygons the sector threads search ahead of the own vessel: rays from the position at
// course + offset, each as long as the reach (speed x look-ahead time), closed by the position.
// The port side comes first, so that the polygon runs clockwise with north up, as the clip of
// the danger search needs.
#pragma once

class TGeoPolygone;
struct GeoPoint;

// Below this reach (nautical miles, about 18 m) a sector would lie within the vessel's own
// length, and at speed 0 it collapses onto the position: a polygon without area and a working
// map of scale 0. Such a search is skipped.
inline constexpr double kMinSectorReachNm = 0.01;

// speed x time in nautical miles; 0 for a negative or undefined product.
double SectorReachNm(double speedKn, double prognoseTimeH);

// Replace the polygon's points: the position, the rays at -89, -60, -30, 0, +30, +60 and +89
// degrees (the safety fan, nine points), or at -5, 0 and +5 degrees (the danger sector, five
// points), and the position again.
void BuildSafetySectorPolygon(TGeoPolygone& polygon, const GeoPoint& position, double courseRad, double speedKn,
                              double prognoseTimeH);
void BuildDangerSectorPolygon(TGeoPolygone& polygon, const GeoPoint& position, double courseRad, double speedKn,
                              double prognoseTimeH);
