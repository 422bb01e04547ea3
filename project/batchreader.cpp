#include "project/batchreader.h"

#include "project/projectfile.h"

namespace kv {

bool TProjectFileReader::Read(const std::string& path)
{
    return ReadProjectBytes(path, Bytes).Status == frRead && DecodeProjectBytes(Bytes, Scratch) == dcText &&
           CollectEntries(Bytes, Found, true) == cdProject && OverfullLayerSection(Found) < 0;
}

}  // namespace kv
