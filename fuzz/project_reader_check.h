// The two ways of opening a project file compared: the careful one of the
// window and the single-file command line (LoadProjectFile over the typical
// pages, then ReadInput) and the batch reader (TProjectFileReader, its
// entries laid over the record of the typical pages). Used by the project
// tests and the project-file fuzz target.
#pragma once

#include <charconv>
#include <string>

#include "calc/error.h"
#include "project/binding.h"
#include "project/projectfile.h"

namespace kv::fuzz {

// The record field by field, every number to the last bit.
inline std::string DescribeInput(const TInput& input)
{
    std::string text;
    auto number = [&](double x) {
        char digits[32];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, x).ptr);
        text += ';';
    };
    for (const TFieldDef& f : Fields()) {
        text.append(f.Key) += '=';
        switch (f.Kind) {
        case fkText: text += input.*f.TextMember + ';'; break;
        case fkNumber: number(input.*f.NumberMember); break;
        case fkChoice:
        case fkInteger: text += std::to_string(input.*f.IntMember) + ';'; break;
        case fkSwitch: text += input.*f.SwitchMember ? "1;" : "0;"; break;
        }
    }
    text += input.Investor + ';' + input.Designer + ';';
    for (const TLayerSet& set : input.Layers) {
        text += "\nCount=" + std::to_string(set.Count) + ';';
        for (const TLayer& layer : set.Items) {
            text += layer.Name + '|';
            number(layer.d);
            number(layer.gamma);
            number(layer.g);
        }
    }
    return text;
}

// "file: " or "field: " and the message that stopped the opening, or
// "input: " and the record read.
inline std::string OpenCarefully(const std::string& path, int type)
{
    TPageValues pages = NewProjectPages(type);
    try {
        LoadProjectFile(QString::fromStdString(path), pages);
    } catch (const TKvError& e) {
        return std::string("file: ") + e.what();
    }
    TInput input;
    try {
        ReadInput(pages, input);
    } catch (const TFieldError& e) {
        return "field: " + e.Field() + " " + e.what();
    } catch (const TKvError& e) {
        return std::string("field: ") + e.what();
    }
    return "input: " + DescribeInput(input);
}

// The same outcome by the batch reader, or "careful" when it leaves the
// file to the careful way.
inline std::string OpenInBatch(const std::string& path, int type, TProjectFileReader& reader)
{
    if (!reader.Read(path)) return "careful";
    TInput input;
    ReadInput(NewProjectPages(type), input);
    try {
        ReadInput(reader.Entries(), input);
    } catch (const TFieldError& e) {
        return "field: " + e.Field() + " " + e.what();
    } catch (const TKvError& e) {
        return std::string("field: ") + e.what();
    }
    return "input: " + DescribeInput(input);
}

}  // namespace kv::fuzz
