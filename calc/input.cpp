#include "input.h"

#include <algorithm>
#include <utility>

namespace kv {

double LayerWeight(const TLayer& layer)
{
    if (layer.d > 0 && layer.gamma > 0) return layer.d * layer.gamma;
    return layer.g;
}

double LayerSetTotal(const TLayerSet& set)
{
    const int count = std::clamp<std::int32_t>(set.Count, 0, kMaxLayers);
    double total = 0;
    for (int i = 0; i < count; ++i) total += LayerWeight(set.Items[i]);
    return total;
}

void AddLayer(TLayerSet& set, std::string name, double d, double gamma, double g)
{
    if (set.Count < 0 || set.Count >= kMaxLayers) return;
    set.Items[set.Count] = TLayer{std::move(name), d, gamma, g};
    ++set.Count;
}

}  // namespace kv
