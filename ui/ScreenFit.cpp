#include "ScreenFit.h"

#include "FitRules.h"
#include "ui/ApplicationFilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace korv::ui {

namespace {

const QString kFitName = u"WindowFit"_s;

// What the fit changes of a widget. A point size of 0 stands for a font the widget
// inherits, which follows its parent's.
struct Shape
{
    QRect geometry;
    QSize minimum;
    QSize maximum;
    qreal pointSize = 0;
};

struct Member
{
    QPointer<QWidget> widget;
    bool placedByHand; // its place is its window's code's, not a layout's
};

// The first class of Qt's own a widget's class derives from.
const QMetaObject* qtClassOf(const QWidget* widget)
{
    const QMetaObject* meta = widget->metaObject();
    while (meta && !QByteArray(meta->className()).startsWith('Q'))
        meta = meta->superClass();
    return meta;
}

// A widget that only holds others, at places its window gives them.
bool holdsPlacedWidgets(const QWidget* widget)
{
    const QMetaObject* meta = qtClassOf(widget);
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject ||
           meta == &QGroupBox::staticMetaObject;
}

// Tabs and stacks place their pages themselves, but what a page holds is the window's.
bool holdsPages(const QWidget* widget)
{
    return qobject_cast<const QTabWidget*>(widget) || qobject_cast<const QStackedWidget*>(widget);
}

bool layoutHolds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && layoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

void collectMembers(const QWidget* parent, bool parentPlaces, QList<Member>& members)
{
    for (QObject* object : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->isWindow())
            continue;
        const bool placedByHand =
            parentPlaces && !(parent->layout() && layoutHolds(parent->layout(), widget));
        members.append({widget, placedByHand});
        if (holdsPlacedWidgets(widget) || holdsPages(widget))
            collectMembers(widget, holdsPlacedWidgets(widget), members);
    }
}

Shape shapeOf(const QWidget* widget, bool placedByHand)
{
    Shape shape;
    if (placedByHand)
        shape.geometry = widget->geometry();
    shape.minimum = widget->minimumSize();
    shape.maximum = widget->maximumSize();
    if (widget->testAttribute(Qt::WA_SetFont))
        shape.pointSize = widget->font().pointSizeF();
    return shape;
}

QSize scaledBound(const QSize& bound, double factor)
{
    const auto scaled = [factor](int length) {
        return length >= QWIDGETSIZE_MAX ? length : qFloor(length * factor);
    };
    return {scaled(bound.width()), scaled(bound.height())};
}

void applyShape(QWidget* widget, const Shape& design, double factor)
{
    if (design.pointSize > 0) {
        QFont font = widget->font();
        font.setPointSizeF(fittedPointSize(design.pointSize, factor));
        if (font != widget->font())
            widget->setFont(font);
    }
    const QSize minimum = scaledBound(design.minimum, factor);
    const QSize maximum = scaledBound(design.maximum, factor);
    if (widget->minimumSize() != minimum)
        widget->setMinimumSize(minimum);
    if (widget->maximumSize() != maximum)
        widget->setMaximumSize(maximum);
    if (design.geometry.isValid()) {
        const QRect geometry = scaledRect(design.geometry, factor);
        if (widget->geometry() != geometry)
            widget->setGeometry(geometry);
    }
}

// The room a control's text takes at its font: a wrapping label's height at its width,
// a caption's whole size; nothing more for controls that scroll their text.
QSize textNeed(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty())
            return {};
        if (label->wordWrap())
            return {label->width(), label->heightForWidth(label->width())};
        return label->sizeHint();
    }
    if (qobject_cast<const QAbstractButton*>(widget))
        return widget->sizeHint();
    // A hint box that shows its text without a scroll bar.
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(widget);
        box && box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        const int hidden = box->verticalScrollBar()->maximum();
        return {box->width(), box->height() + hidden * box->fontMetrics().lineSpacing()};
    }
    return {};
}

bool framedYet(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && !handle->frameMargins().isNull();
}

QMargins frameOf(QWidget* window)
{
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    // A window system that frames windows tells how only once it has.
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen"_s || platform == u"minimal"_s ||
        window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    return expectedFrame(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
}

// Fits one window: keeps the design of each member (what the window's own code last
// gave it) and shows it shrunk by one factor. A change the window makes later, in its
// own design units, is told from the fit's own changes by comparing with what the fit
// last applied.
class WindowFit final : public QObject
{
public:
    static WindowFit* of(QWidget* window)
    {
        if (auto* fit = window->findChild<WindowFit*>(kFitName, Qt::FindDirectChildrenOnly))
            return fit;
        return new WindowFit(window);
    }

    void keepCovering() { m_covers = true; }

    void fit()
    {
        if (m_fitting)
            return;
        m_fitting = true;
        m_refitQueued = false;
        m_framed = framedYet(m_window);
        const QScreen* screen = m_window->screen();
        if (screen)
            fitInto(screen->availableGeometry());
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_fitting)
            return false;
        const QEvent::Type type = event->type();
        if (watched == m_window) {
            if (type == QEvent::Show)
                fit();
            else if (type == QEvent::Move)
                followMove();
            else if (type == QEvent::Resize && isFixed(m_window) && !m_covers &&
                     m_window->size() != m_appliedWindowSize)
                queueRefit();
        } else if ((type == QEvent::Move || type == QEvent::Resize) && m_factor < 1) {
            queueRefit();
        }
        return false;
    }

private:
    explicit WindowFit(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(kFitName);
        window->installEventFilter(this);
    }

    static bool isFixed(const QWidget* widget)
    {
        return widget->minimumSize() == widget->maximumSize();
    }

    void queueRefit()
    {
        if (m_refitQueued)
            return;
        m_refitQueued = true;
        QTimer::singleShot(0, this, &WindowFit::fit);
    }

    void followMove()
    {
        const QScreen* screen = m_window->screen();
        if (!screen)
            return;
        if (m_covers) {
            if (m_window->geometry() !=
                screen->availableGeometry().marginsRemoved(frameOf(m_window)))
                fit();
            return;
        }
        // Placed once the window system has framed it; later the user may move it.
        if (m_framed || !framedYet(m_window))
            return;
        m_framed = true;
        const QRect frame = m_window->frameGeometry();
        const QPoint inside = keptInside(frame, screen->availableGeometry());
        if (inside != frame.topLeft()) {
            m_fitting = true;
            m_window->setGeometry(m_window->geometry().translated(inside - frame.topLeft()));
            m_fitting = false;
        }
    }

    // The design of every member, the window's own bounds and font among them: what
    // the window's code gave it, which is what it has unless the fit changed it since.
    void takeDesigns()
    {
        QList<Member> members;
        // A covering window's size is the screen's, not a design.
        if (!m_covers)
            members.append({m_window, false});
        collectMembers(m_window, true, members);
        QHash<QWidget*, Shape> designs;
        for (const Member& member : std::as_const(members)) {
            QWidget* widget = member.widget;
            Shape design = shapeOf(widget, member.placedByHand);
            const auto applied = m_applied.constFind(widget);
            if (applied != m_applied.constEnd()) {
                const Shape known = m_designs.value(widget);
                if (design.geometry == applied->geometry)
                    design.geometry = known.geometry;
                if (design.minimum == applied->minimum)
                    design.minimum = known.minimum;
                if (design.maximum == applied->maximum)
                    design.maximum = known.maximum;
                if (design.pointSize == applied->pointSize)
                    design.pointSize = known.pointSize;
            } else if (member.placedByHand) {
                widget->installEventFilter(this);
            }
            designs.insert(widget, design);
        }
        m_members = members;
        m_designs = designs;
        m_applied.clear();
    }

    void applyAll(double factor)
    {
        for (const Member& member : std::as_const(m_members)) {
            if (member.widget)
                applyShape(member.widget, m_designs.value(member.widget), factor);
        }
        if (factor < 1 || !m_layoutDesigns.isEmpty())
            scaleLayouts(factor);
        if (factor >= 1)
            return;
        for (const Member& member : std::as_const(m_members)) {
            if (member.widget && member.placedByHand)
                giveTextRoom(member.widget);
        }
    }

    // Text kept at the smallest readable size can need more room than its control
    // shrank to: the control then grows into free room around it, right and down
    // first, up to the next control on each side and its parent's edges.
    void giveTextRoom(QWidget* widget) const
    {
        const QSize need = textNeed(widget);
        const QRect placed = widget->geometry();
        const int wider = need.width() - placed.width();
        const int taller = need.height() - placed.height();
        if (wider <= 0 && taller <= 0)
            return;
        QRect free(QPoint(0, 0), widget->parentWidget()->size());
        for (const Member& other : std::as_const(m_members)) {
            const QWidget* sibling = other.widget;
            if (!sibling || sibling == widget || !other.placedByHand ||
                sibling->parentWidget() != widget->parentWidget())
                continue;
            const QRect taken = sibling->geometry();
            // Controls designed to overlap, such as a frame behind its options, stay so.
            if (taken.intersects(placed))
                continue;
            const bool sameRows = taken.top() <= placed.bottom() && taken.bottom() >= placed.top();
            const bool sameColumns =
                taken.left() <= placed.right() && taken.right() >= placed.left();
            if (sameRows && taken.left() > placed.right())
                free.setRight(std::min(free.right(), taken.left() - 1));
            if (sameRows && taken.right() < placed.left())
                free.setLeft(std::max(free.left(), taken.right() + 1));
            if (sameColumns && taken.top() > placed.bottom())
                free.setBottom(std::min(free.bottom(), taken.top() - 1));
            if (sameColumns && taken.bottom() < placed.top())
                free.setTop(std::max(free.top(), taken.bottom() + 1));
        }
        QRect wanted = placed;
        if (wider > 0) {
            wanted.setRight(std::min(free.right(), placed.right() + wider));
            wanted.setLeft(std::max(free.left(), wanted.left() - (need.width() - wanted.width())));
        }
        if (taller > 0) {
            wanted.setBottom(std::min(free.bottom(), placed.bottom() + taller));
            wanted.setTop(std::max(free.top(), wanted.top() - (need.height() - wanted.height())));
        }
        if (wanted != placed)
            widget->setGeometry(wanted);
    }

    // Layouts keep their margins and spacing in pixels; they shrink with the rest.
    void scaleLayouts(double factor)
    {
        QList<QLayout*> layouts;
        const auto collect = [&layouts](auto& self, QLayout* layout) -> void {
            if (!layout)
                return;
            layouts.append(layout);
            for (int i = 0; i < layout->count(); ++i)
                self(self, layout->itemAt(i)->layout());
        };
        collect(collect, m_window->layout());
        for (const Member& member : std::as_const(m_members)) {
            if (member.widget && member.widget != m_window)
                collect(collect, member.widget->layout());
        }
        for (QLayout* layout : std::as_const(layouts)) {
            auto design = m_layoutDesigns.constFind(layout);
            if (design == m_layoutDesigns.constEnd()) {
                int spacing = layout->spacing();
                if (spacing < 0)
                    spacing = m_window->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
                design = m_layoutDesigns.insert(layout, {layout->contentsMargins(), spacing});
            }
            const QMargins& margins = design->margins;
            layout->setContentsMargins(
                qFloor(margins.left() * factor), qFloor(margins.top() * factor),
                qFloor(margins.right() * factor), qFloor(margins.bottom() * factor));
            if (design->spacing >= 0 && (factor < 1 || layout->spacing() >= 0))
                layout->setSpacing(qFloor(design->spacing * factor));
        }
    }

    // What the window needs at its designed size: its layout's least size, or, for a
    // window that places its controls itself or keeps one size, that size.
    QSize designNeed() const
    {
        if (m_covers)
            return m_window->minimumSizeHint();
        if (isFixed(m_window) || !m_window->layout())
            return m_window->size().expandedTo(m_window->minimumSize());
        return m_window->minimumSizeHint().expandedTo(m_window->minimumSize());
    }

    void fitInto(const QRect& available)
    {
        takeDesigns();
        applyAll(1);
        const QMargins frame = frameOf(m_window);
        const QRect client = available.marginsRemoved(frame);
        double factor = fitFactor(designNeed(), client.size());
        applyAll(factor);
        // A layout does not shrink in proportion: text that keeps its smallest size and
        // spacing rounded to whole pixels still take room, so it is shrunk again by what
        // is left over, and by a step at least, as the last pixels go slowly.
        for (int round = 0; round < 8 && m_window->layout(); ++round) {
            m_window->layout()->activate();
            const double more = fitFactor(m_window->minimumSizeHint(), client.size());
            if (more >= 1)
                break;
            factor *= std::min(more, 0.97);
            applyAll(factor);
        }
        m_factor = factor;
        placeInside(available, frame);
        for (const Member& member : std::as_const(m_members)) {
            if (member.widget)
                m_applied.insert(member.widget, shapeOf(member.widget, member.placedByHand));
        }
        m_appliedWindowSize = m_window->size();
    }

    void placeInside(const QRect& available, const QMargins& frame)
    {
        const QRect client = available.marginsRemoved(frame);
        if (m_covers) {
            m_window->setFixedSize(client.size());
            if (m_window->geometry() != client)
                m_window->setGeometry(client);
            return;
        }
        const QSize size = m_window->size().boundedTo(client.size());
        if (size != m_window->size())
            m_window->resize(size);
        // A window the window system places itself is put inside the screen by it.
        if (!m_window->testAttribute(Qt::WA_Moved))
            return;
        const QRect framed = m_window->geometry().marginsAdded(frame);
        const QPoint inside = keptInside(framed, available);
        // Placed by its inside: what move() takes for a window's place depends on
        // whether the window system has framed it yet.
        if (inside != framed.topLeft())
            m_window->setGeometry(m_window->geometry().translated(inside - framed.topLeft()));
    }

    QWidget* m_window;
    bool m_covers = false;
    bool m_fitting = false;
    bool m_refitQueued = false;
    bool m_framed = false; // the fit knew the window's real frame
    double m_factor = 1;
    QList<Member> m_members;
    QHash<QWidget*, Shape> m_designs;
    QHash<QWidget*, Shape> m_applied;
    struct LayoutDesign
    {
        QMargins margins;
        int spacing;
    };
    QHash<QLayout*, LayoutDesign> m_layoutDesigns;
    QSize m_appliedWindowSize;
};

bool isFittedWindow(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

class FitsShownWindows final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // The window's own filter, installed now, is given this showing next.
        if (isFittedWindow(widget))
            WindowFit::of(widget);
        return false;
    }
};

} // namespace

void fitWindowsToScreen(QApplication& app)
{
    installApplicationFilterOnce<FitsShownWindows>(app, u"FitsShownWindows"_s);
}

void keepCoveringScreen(QWidget* window)
{
    WindowFit* fit = WindowFit::of(window);
    fit->keepCovering();
    fit->fit();
}

} // namespace korv::ui
