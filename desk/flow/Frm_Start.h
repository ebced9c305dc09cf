#pragma once

#include <QWidget>

class QLineEdit;

namespace korv::desk {

// The start window of examination mode: the candidate types a student number and
// a name and confirms them.
class Frm_Start : public QWidget
{
    Q_OBJECT

public:
    Frm_Start(const QString& title, const QString& institution, QWidget* parent = nullptr);

Q_SIGNALS:
    void signInConfirmed(const QString& number, const QString& name);
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void signIn();

    QLineEdit* m_number;
    QLineEdit* m_name;
};

} // namespace korv::desk
