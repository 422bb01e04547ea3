// The project-file reader of the batch mode: the bytes of a file go straight
// into its entries (projectformat.h), in buffers kept from file to file, and
// from there into the record (ReadInput, binding.h).
#pragma once

#include <string>

#include "project/projectformat.h"

namespace kv {

class TProjectFileReader {
public:
    // Reads the file at `path`. True for an ordinary file that LoadProjectFile
    // accepts, with section names and keys in ASCII; Entries() then holds
    // what LoadProjectFile takes from it. False for anything else, an error
    // included: LoadProjectFile then reads the file and words the message.
    bool Read(const std::string& path);
    const TProjectEntries& Entries() const { return Found; }
    // What the file read lacks (TFileCheck::Missing), empty when nothing.
    const std::string& Missing() const { return Lacks; }

private:
    std::string Bytes, Scratch;  // the file as UTF-8; a buffer for converting it
    TProjectEntries Found;
    std::string Lacks;
};

}  // namespace kv
