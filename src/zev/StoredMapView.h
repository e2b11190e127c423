// The main map window's view as DESKTOP.INI kept it, applied once when the desktop is set up:
// the caption becomes the one that reports indicators, then Contents, Options, Mode (without
// course up), the centre and either the best scale or the stored scale and level follow. A word
// the file does not hold keeps the window's own.
#pragma once

class TMapCaption;

void RestoreStoredMapView(TMapCaption& mainCaption);
