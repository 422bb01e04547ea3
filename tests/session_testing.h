// Pages for tests of the session and of the window: values that differ from
// given ones in every field and every layer grid.
#pragma once

#include <QString>

#include <string>

#include "calc/input.h"
#include "project/binding.h"
#include "project/fields.h"
#include "project/pagevalues.h"

namespace kv::test {

// `from` with every field changed (texts with Croatian letters, numbers with
// decimals, the next option of each list, each switch turned) and every grid
// holding layers of its own.
inline TPageValues EveryFieldChanged(TPageValues pages)
{
    for (const TFieldDef& f : Fields()) {
        TFieldValue& v = pages.Fields[f.Index];
        const int i = static_cast<int>(f.Index);
        switch (f.Kind) {
        case fkText: v.Text = QStringLiteral("Čađavica Šđž %1").arg(i); break;
        case fkNumber:
        case fkInteger: v.Text = QStringLiteral("%1,25").arg(i + 100); break;
        case fkChoice: v.Choice = (v.Choice.value_or(0) + 1) % static_cast<int>(f.Options.size()); break;
        case fkSwitch: v.Switch = !v.Switch; break;
        }
    }
    for (int k = 0; k < 3; ++k) {
        TLayerSet set;
        for (int j = 0; j <= k + 1; ++j)
            AddLayer(set, "Sloj Ž" + std::to_string(k) + std::to_string(j), 0.05 * (j + 1), 20 + k, 0);
        pages.Grids[static_cast<std::size_t>(k)] = ShowLayerSet(set);
    }
    return pages;
}

}  // namespace kv::test
