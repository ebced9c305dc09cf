#include "desk/maintenance/BankFailureBox.h"

#include "store/StoreError.h"
#include "ui/MessageBox.h"

#include <QDir>

using namespace korv::store;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

QString bankFailureText(const QString& path, const QString& cause)
{
    // Failures that have no file, such as too little memory to hash a password.
    if (path.isEmpty())
        return u"操作没有完成：%1。"_s.arg(cause);
    return u"无法读写题库“%1”：%2。"_s.arg(QDir::toNativeSeparators(path), cause);
}

void showBankFailure(QWidget* parent, const StoreError& error)
{
    MessageBox::show(parent, bankFailureText(error.path(), error.cause()), u"题库错误"_s,
                     QMessageBox::Critical);
}

} // namespace korv::desk
