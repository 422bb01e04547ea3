#include "project/batchreader.h"

#include "calc/error.h"
#include "project/binding.h"
#include "project/projectfile.h"

namespace kv {

bool TProjectFileReader::Read(const std::string& path)
{
    if (ReadProjectBytes(path, Bytes).Status != frRead || DecodeProjectBytes(Bytes, Scratch) != dcText) return false;
    // Checked before the entries are collected, which blank control characters in place.
    TFileCheck check = CheckProjectText(Bytes);
    Lacks = std::move(check.Missing);
    if (!check.Damage.empty() || CollectEntries(Bytes, Found, true) != cdProject || OverfullLayerSection(Found) >= 0)
        return false;
    try {
        CheckTextLengths(Found, {});
    } catch (const TKvError&) {
        return false;  // refused as the full reading refuses it
    }
    return true;
}

}  // namespace kv
