#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace korv::exchange {

// A zip package of `parts` (name, content) in the order given, as Office Open XML files
// are: [Content_Types].xml first, where programs that sniff a package look.
QByteArray zippedPackage(const QList<std::pair<QString, QByteArray>>& parts);

} // namespace korv::exchange
