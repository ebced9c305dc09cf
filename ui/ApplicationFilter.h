#pragma once

#include <QApplication>
#include <QString>

namespace korv::ui {

// Installs a `Filter` on every event of the application, once: a second one would act
// twice on each event. `name` tells it from others.
template <typename Filter> void installApplicationFilterOnce(QApplication& app, const QString& name)
{
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new Filter(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}

} // namespace korv::ui
