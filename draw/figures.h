// The seven figure routines behind DrawFigure, one source file each.
#pragma once

#include "draw/draw.h"

namespace kv {

using TFigureRoutine = void (*)(TCanvas&, const TInput&, const TResults&);

void DrawBuildingFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawSnowFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawWindZonesFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawWindFrameFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawSpectrumFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawSeismicFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawEarthFigure(TCanvas& c, const TInput& in, const TResults& r);

}  // namespace kv
