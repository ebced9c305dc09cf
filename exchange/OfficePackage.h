#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>

namespace korv::exchange {

// Reading an Office Open XML package (a .xlsx workbook, a .docx document) that came from
// outside. Whatever the file holds, reading stays within a bounded amount of memory and
// time: parts are inflated a chunk at a time and parsed as they come, within limits on
// what they inflate to, their compression ratio, the size of one XML token and the depth
// of nesting; a document type declaration (DTD) is refused, so no entity is expanded.
// Nothing in a package is ever written anywhere.

// The words a refusal uses for the kind of package.
struct PackageWords
{
    QString document; // "工作簿", "文档"
    QString damaged;  // the refusal of what is no package of the kind at all
    QString tooMuch;  // the refusal of more content than reading may hold
};

// Thrown wherever the reading finds the file unreadable; the whole file is refused.
struct PackageRefusal
{
    QString reason;
};

// The zip container, read from memory, and what reading it has spent of what any file
// may make it spend. Entry names only ever name what to read.
class OfficePackage
{
public:
    OfficePackage(const QByteArray& file, PackageWords words);

    // Makes the entry the current one when there is one: package names ignore case.
    bool has(const QString& name);
    // Counts what reading holds of the content; throws once that is more than allowed.
    void hold(qint64 bytes);

    QuaZip* zip() { return &m_zip; }
    const PackageWords& words() const { return m_words; }
    QString damagedPart(const QString& name) const;
    // Counts what the parts inflate to, together.
    void inflate(qint64 bytes);

private:
    PackageWords m_words;
    QBuffer m_buffer;
    QuaZip m_zip;
    qint64 m_inflated = 0;
    qint64 m_held = 0;
};

// One XML part of the package, inflated a chunk at a time and parsed as it comes, so no
// part is ever held whole.
class XmlPart
{
public:
    // Throws when the package has no such part.
    XmlPart(OfficePackage& package, const QString& name);

    QXmlStreamReader::TokenType next();
    const QXmlStreamReader& xml() const { return m_xml; }
    OfficePackage& package() { return m_package; }
    const QString& name() const { return m_name; }

private:
    QByteArray inflatedChunk();
    void checkInflated(qint64 bytes) const;

    OfficePackage& m_package;
    QString m_name;
    QuaZipFile m_file;
    QXmlStreamReader m_xml;
    qint64 m_compressed = 0;
    qint64 m_inflated = 0;
    qint64 m_unparsedBytes = 0;
    int m_depth = 0;
};

// Moves to the next child element of the one the part is in; false at that element's
// end. Each child must be read to its end before the next is asked for.
bool nextChild(XmlPart& part);
// Moves into the part's root element.
void enterRoot(XmlPart& part);
void skipElement(XmlPart& part);
bool isElement(const XmlPart& part, QStringView localName);
// The text of the element the part is at, with that of the elements inside it.
QString elementText(XmlPart& part);

} // namespace korv::exchange
