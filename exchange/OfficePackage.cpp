#include "OfficePackage.h"

#include <quazipfileinfo.h>

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

constexpr qint64 kMiB = 1024 * 1024;
// A workbook of a whole bank, 4 × 9999 questions with long texts, inflates to some
// 40 MB, a document of it less; these leave room for that and stop anything far past
// it. The file itself is held to kLargestQuestionFile.
constexpr qint64 kMaxPartBytes = 64 * kMiB;
constexpr qint64 kMaxInflatedBytes = 128 * kMiB; // every part read, together
// Deflate reaches about 1000:1 at best, on runs of a single byte; the XML of real
// packages stays well below 100:1 (some 20:1). Small parts may compress as they like.
constexpr qint64 kMaxRatio = 200;
constexpr qint64 kRatioGraceBytes = kMiB;
constexpr qint64 kChunkBytes = 64 * 1024;
// The XML reader holds a whole token (a text, a tag with its attributes, a comment)
// before it reports it, and a stack entry for every open element. A cell or a paragraph's
// run holds far less, and Office XML nests a dozen deep (tables in tables a few more).
constexpr qint64 kMaxTokenBytes = kMiB;
constexpr int kMaxDepth = 64;
constexpr int kMaxEntries = 10000;
// What the content read may take, estimated by each reader.
constexpr qint64 kMaxHeldBytes = 96 * kMiB;

// Entries are never written anywhere, but a name that climbs out of the package or
// starts at a root is in no package any program saved.
bool isSafeEntryName(QString name)
{
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/') || (name.size() >= 2 && name[1] == u':'))
        return false;
    return !name.split(u'/').contains(u".."_s);
}

} // namespace

OfficePackage::OfficePackage(const QByteArray& file, PackageWords words)
    : m_words(std::move(words)), m_zip(&m_buffer)
{
    m_buffer.setData(file);
    if (!m_zip.open(QuaZip::mdUnzip))
        throw PackageRefusal{m_words.damaged};
    int entries = 0;
    for (bool more = m_zip.goToFirstFile(); more; more = m_zip.goToNextFile()) {
        if (++entries > kMaxEntries || !isSafeEntryName(m_zip.getCurrentFileName()))
            throw PackageRefusal{m_words.damaged};
    }
    if (m_zip.getZipError() != UNZ_OK)
        throw PackageRefusal{m_words.damaged};
}

bool OfficePackage::has(const QString& name)
{
    return m_zip.setCurrentFile(name, QuaZip::csInsensitive);
}

void OfficePackage::hold(qint64 bytes)
{
    m_held += bytes;
    if (m_held > kMaxHeldBytes)
        throw PackageRefusal{m_words.tooMuch};
}

void OfficePackage::inflate(qint64 bytes)
{
    m_inflated += bytes;
    if (m_inflated > kMaxInflatedBytes)
        throw PackageRefusal{u"%1解压后超过允许的大小，无法导入"_s.arg(m_words.document)};
}

QString OfficePackage::damagedPart(const QString& name) const
{
    return u"%1已损坏：%2 不是完整有效的 XML"_s.arg(m_words.document, name);
}

XmlPart::XmlPart(OfficePackage& package, const QString& name)
    : m_package(package), m_name(name), m_file(package.zip())
{
    QuaZipFileInfo64 info;
    if (!package.has(name) || !package.zip()->getCurrentFileInfo(&info) || info.isEncrypted())
        throw PackageRefusal{package.words().damaged};
    m_compressed = static_cast<qint64>(info.compressedSize);
    // The claim is checked before inflating anything, and the fact as it comes.
    checkInflated(static_cast<qint64>(info.uncompressedSize));
    if (!m_file.open(QIODevice::ReadOnly))
        throw PackageRefusal{package.words().damaged};
}

QXmlStreamReader::TokenType XmlPart::next()
{
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::DTD)
            throw PackageRefusal{u"%1中含有不允许的 XML 文档类型声明 (DTD)，已拒绝导入"_s.arg(
                m_package.words().document)};
        if (token == QXmlStreamReader::StartElement && ++m_depth > kMaxDepth)
            throw PackageRefusal{m_package.damagedPart(m_name)};
        if (token == QXmlStreamReader::EndElement)
            --m_depth;
        if (token != QXmlStreamReader::Invalid) {
            m_unparsedBytes = 0;
            return token;
        }
        if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError ||
            m_unparsedBytes > kMaxTokenBytes)
            throw PackageRefusal{m_package.damagedPart(m_name)};
        m_xml.addData(inflatedChunk());
    }
}

QByteArray XmlPart::inflatedChunk()
{
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    const qint64 read = m_file.read(chunk.data(), chunk.size());
    if (read <= 0) // the document ended early, or the data did not inflate
        throw PackageRefusal{m_package.damagedPart(m_name)};
    chunk.truncate(read);
    m_package.inflate(read);
    m_inflated += read;
    m_unparsedBytes += read;
    checkInflated(m_inflated);
    return chunk;
}

void XmlPart::checkInflated(qint64 bytes) const
{
    const QString& document = m_package.words().document;
    if (bytes > kMaxPartBytes)
        throw PackageRefusal{u"%1解压后超过允许的大小，无法导入"_s.arg(document)};
    if (bytes > kRatioGraceBytes && bytes > kMaxRatio * m_compressed)
        throw PackageRefusal{u"%1的压缩比异常，可能是恶意构造的文件，已拒绝导入"_s.arg(document)};
}

bool nextChild(XmlPart& part)
{
    for (;;) {
        switch (part.next()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            break;
        }
    }
}

void enterRoot(XmlPart& part)
{
    if (!nextChild(part))
        throw PackageRefusal{part.package().damagedPart(part.name())};
}

void skipElement(XmlPart& part)
{
    for (int depth = 1; depth > 0;) {
        const QXmlStreamReader::TokenType token = part.next();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
}

bool isElement(const XmlPart& part, QStringView localName)
{
    return part.xml().name() == localName;
}

QString elementText(XmlPart& part)
{
    QString text;
    for (int depth = 1; depth > 0;) {
        const QXmlStreamReader::TokenType token = part.next();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters) {
            part.package().hold(2 * part.xml().text().size());
            text += part.xml().text();
        }
    }
    return text;
}

} // namespace korv::exchange
