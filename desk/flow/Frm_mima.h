#pragma once

#include <QWidget>

class QLineEdit;

namespace korv::desk {

// The examination password: the candidate checks number, name and paper and types
// the password the invigilator announces.
class Frm_mima : public QWidget
{
    Q_OBJECT

public:
    Frm_mima(const QString& confirmation, const QString& mima, QWidget* parent = nullptr);

Q_SIGNALS:
    void passwordAccepted();
    void signInAgain();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void startExamination();

    QString m_mima;
    QLineEdit* m_password;
};

} // namespace korv::desk
