// Calculate on an input record built from the fuzz bytes.
//
// The first byte picks the building type whose typical values are the
// starting point, and one of two modes:
//   plausible: every field is drawn from a range an engineer could enter
//              (a building of 2..60 m span, vb0 15..50 m/s, ...). Such a
//              record must be computed: a rejection is a finding too.
//   wild:      each field keeps its typical value or takes a value inside
//              its range, a validation boundary, an extreme (1e300, the
//              smallest subnormal, NaN, infinity), raw bits or a raw 32-bit
//              index or count.
// Both modes check the contract of Calculate (check_calculation.h): an
// accepted record has only finite numbers, in the record and in the report
// text; a rejected one leaves nothing behind. A second call, into the line
// list of another building's report, must give the same lines.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "calc/calculate.h"
#include "calc/defaults.h"
#include "fuzz/check_calculation.h"

using namespace kv;
using kv::fuzz::Check;

namespace {

class TFuzzBytes {
public:
    TFuzzBytes(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
    std::uint8_t Byte() { return At < Size ? Data[At++] : 0; }
    std::uint64_t Bits(int bytes)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | Byte();
        return v;
    }
    double Unit() { return static_cast<double>(Bits(2)) / 65535.0; }  // 0 .. 1

private:
    const std::uint8_t* Data;
    std::size_t Size, At = 0;
};

class TBuilder {
public:
    TBuilder(TFuzzBytes& bytes, bool plausible) : In(bytes), Plausible(plausible) {}

    void Real(double& x, double lo, double hi)
    {
        if (Plausible) {
            const std::uint8_t s = In.Byte();
            x = s == 0 ? lo : s == 1 ? hi : lo + (hi - lo) * In.Unit();
            return;
        }
        constexpr double inf = std::numeric_limits<double>::infinity();
        static constexpr std::array<double, 14> extremes{
            1e-300, 1e300, -1e300, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
            std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
            std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e15, -1e15, 1e-9, 1e9};
        switch (In.Byte() % 8) {
        case 0:
        case 1: break;  // the typical value
        case 2: x = lo + (hi - lo) * In.Unit(); break;
        case 3: {
            const std::array<double, 6> edges{lo, hi, 0.0, -0.0, -1.0, 1.0};
            x = edges[In.Byte() % edges.size()];
            break;
        }
        case 4: x = extremes[In.Byte() % extremes.size()]; break;
        case 5: x = std::bit_cast<double>(In.Bits(8)); break;
        case 6: x = static_cast<double>(static_cast<std::int16_t>(In.Bits(2))); break;
        default: x = static_cast<double>(static_cast<std::int16_t>(In.Bits(2))) / 100.0; break;
        }
    }

    void Integer(std::int32_t& x, std::int32_t lo, std::int32_t hi)
    {
        const std::int32_t span = hi - lo + 1;
        if (Plausible) {
            x = lo + static_cast<std::int32_t>(In.Byte() % span);
            return;
        }
        switch (In.Byte() % 4) {
        case 0: break;
        case 1: x = lo + static_cast<std::int32_t>(In.Byte() % span); break;
        case 2: {
            const std::array<std::int32_t, 6> edges{lo - 1, hi + 1, -1, 0, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()};
            x = edges[In.Byte() % edges.size()];
            break;
        }
        default: x = static_cast<std::int32_t>(In.Bits(4)); break;
        }
    }

    void Switch(bool& x) { x = In.Byte() & 1; }

    void Text(std::string& s)
    {
        if (Plausible) return;
        const std::size_t n = In.Byte() % 8;
        if (n == 0) return;
        // Texts of the record are UTF-8 (the pages hand them over so).
        static constexpr std::array<std::string_view, 12> pieces{
            "a", "Ž", "č", ";", "|", "{deg}", "{", "\t", "\x01", "nan", " ", "€"};
        s.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view piece = pieces[In.Byte() % pieces.size()];
            s.append(piece.data(), piece.size());
        }
    }

    void Layers(TLayerSet& set)
    {
        if (!Plausible && In.Byte() % 4 == 0) {
            set.Count = static_cast<std::int32_t>(In.Bits(4));  // any count, negative or above 30
            return;
        }
        if (In.Byte() % 2 == 0) return;  // the typical build-up
        set = TLayerSet{};
        const int n = In.Byte() % (kMaxLayers + 1);
        for (int i = 0; i < n; ++i) {
            double d = 0, gamma = 0, g = 0;
            Real(d, 0, 0.5);
            Real(gamma, 0, 30);
            Real(g, 0, 5);
            AddLayer(set, "sloj", d, gamma, g);
        }
    }

private:
    TFuzzBytes& In;
    bool Plausible;
};

void Build(TBuilder& b, TInput& in)
{
    b.Text(in.ProjectName);
    b.Text(in.Location);
    b.Integer(in.BuildType, 0, 2);
    b.Real(in.B, 2, 60);
    b.Real(in.L, 2, 120);
    b.Real(in.hs, 2.2, 12);
    b.Integer(in.nFloors, 1, kMaxFloors);
    b.Integer(in.RoofType, 0, 2);
    b.Real(in.RoofAngle, 0, 60);
    b.Real(in.Overhang, 0, 1.5);
    b.Real(in.Altitude, 0, 1800);
    b.Real(in.Spacing, 1, 12);
    b.Switch(in.HasBasement);
    b.Real(in.Hb, 0.6, 4);
    for (TLayerSet& set : in.Layers) b.Layers(set);
    b.Integer(in.FloorCat, 0, 4);
    b.Real(in.qkFloor, 0, 10);
    b.Real(in.qPart, 0, 1.2);
    b.Integer(in.RoofCat, 0, 1);
    b.Real(in.qkRoof, 0, 1);
    b.Real(in.QRoofPt, 0, 1.5);
    b.Integer(in.SnowMode, 0, 3);
    b.Real(in.skManual, 0, 10);
    b.Real(in.ZoneZ, 1, 4);
    b.Integer(in.CeIdx, 0, 2);
    b.Real(in.Ct, 0.8, 1);
    b.Switch(in.SnowGuard);
    b.Switch(in.SnowEdge);
    b.Real(in.vb0, 15, 50);
    b.Real(in.cdir, 0.5, 1);
    b.Real(in.cseason, 0.5, 1);
    b.Real(in.c0, 0.8, 1.5);
    b.Integer(in.Terrain, 0, 4);
    b.Real(in.cpiPos, 0, 0.2);
    b.Real(in.cpiNeg, -0.3, 0);
    b.Real(in.Tmax, 20, 45);
    b.Real(in.Tmin, -35, 0);
    b.Real(in.T0, 5, 20);
    b.Real(in.TinS, 18, 26);
    b.Real(in.TinW, 16, 24);
    b.Switch(in.Heated);
    b.Integer(in.Surface, 0, 2);
    b.Integer(in.Material, 0, 3);
    b.Real(in.agR, 0, 0.5);
    b.Integer(in.ImpClass, 0, 3);
    b.Integer(in.SoilClass, 0, 4);
    b.Integer(in.CtIdx, 0, 2);
    b.Real(in.qBeh, 1, 6);
    b.Real(in.gSoil, 15, 22);
    b.Real(in.gSat, 17, 23);
    b.Real(in.phi, 10, 50);
    b.Real(in.qSurch, 0, 20);
    b.Real(in.hw, 0, 99);
    b.Integer(in.EarthType, 0, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzBytes bytes(data, size);
    const std::uint8_t head = bytes.Byte();
    const bool plausible = head & 0x80;
    SetDecimalSeparator(head & 0x40 ? ',' : '.');
    TInput in;
    ApplyBuildingDefaults(in, head % 3);
    TBuilder builder(bytes, plausible);
    Build(builder, in);
    // A hall has one storey; more are refused with their own message.
    if (plausible && in.BuildType == btHall) in.nFloors = 1;

    TResults results;
    TReportLines lines;
    const std::string outcome = kv::fuzz::CalculateChecked(in, results, lines);
    Check(!plausible || outcome.empty(), "a plausible building was rejected", outcome);

    // The second calculation writes over the report of another building.
    TInput other;
    ApplyBuildingDefaults(other, (head + 1) % 3);
    TResults again;
    TReportLines linesAgain;
    Calculate(other, again, &linesAgain);
    Check(kv::fuzz::CalculateChecked(in, again, linesAgain) == outcome && linesAgain == lines,
          "a second calculation of the same input differs");
    return 0;
}
