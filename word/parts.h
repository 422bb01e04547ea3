// The part writers of a .docx package: one function for each part, each
// giving the part's XML for the document model (word/model.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <vector>

#include "word/model.h"
#include "word/package.h"
#include "word/xml.h"

namespace kv::docx {

// Every part of the package, pictures included, in the order it holds them.
std::vector<TPart> Parts(const TWordModel& doc);

QByteArray ContentTypesXml();                         // [Content_Types].xml
QByteArray PackageRelsXml();                          // _rels/.rels
QByteArray CorePropertiesXml(const TWordModel& doc);  // docProps/core.xml: title, language, dates
QByteArray DocumentXml(const TWordModel& doc);        // word/document.xml
QByteArray StylesXml(const TWordModel& doc);          // word/styles.xml
QByteArray SettingsXml();                             // word/settings.xml
QByteArray HeaderXml(const TWordModel& doc);          // word/header1.xml
QByteArray FooterXml(const TWordModel& doc);          // word/footer1.xml: the page number ("N / M")
QByteArray DocumentRelsXml(const TWordModel& doc);    // word/_rels/document.xml.rels

// The width between the page margins, in twips.
int TextWidth(const TWordModel& doc);
// The package name and the relationship id of picture i.
QString ImageName(std::size_t i);
QString ImageRel(int i);
// The package name and the relationship id of picture i's SVG form.
QString VectorName(std::size_t i);
QString VectorRel(int i);
// The bookmark of a heading that the table of contents links to.
QString BookmarkName(int id);

}  // namespace kv::docx
