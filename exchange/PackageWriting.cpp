#include "PackageWriting.h"

#include <QBuffer>
#include <QFileDevice>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <stdexcept>
#include <zlib.h>

namespace korv::exchange {

namespace {

// The fastest compression: a whole bank zips in well under half the time for a file a
// fifth larger.
void addPart(QuaZip& zip, const QString& name, const QByteArray& content)
{
    QuaZipNewInfo info(name);
    // Without permissions, unzip on Linux makes files nobody may read.
    info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    QuaZipFile part(&zip);
    if (!part.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_BEST_SPEED) ||
        part.write(content) != content.size())
        throw std::runtime_error("the package could not be zipped in memory");
    part.close();
}

} // namespace

QByteArray zippedPackage(const QList<std::pair<QString, QByteArray>>& parts)
{
    QByteArray file;
    QBuffer buffer(&file);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        throw std::runtime_error("the package could not be zipped in memory");
    for (const auto& [name, content] : parts)
        addPart(zip, name, content);
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        throw std::runtime_error("the package could not be zipped in memory");
    return file;
}

} // namespace korv::exchange
