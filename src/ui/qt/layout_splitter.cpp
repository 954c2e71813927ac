// A splitter between controls: the region that declares it names the
// controls of its two sides; the user moves the border between them and the
// model learns where it stands.
#include "layoutengine.h"

#include "windowview.h"

#include "runtime/interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

const rt::ControlState *LayoutEngine::splitterOf(const std::vector<const rt::ControlState *> &flowing,
                                                 const rt::ControlState &st) const
{
    for (const rt::ControlState *c : flowing) {
        const auto &d = c->decl;
        if (d.type != rt::Ctl::Region || (d.splitFirst.isEmpty() && d.splitSecond.isEmpty()))
            continue;
        if (c == &st || d.splitFirst.contains(st.decl.id, Qt::CaseInsensitive) || d.splitSecond.contains(st.decl.id, Qt::CaseInsensitive))
            return c;
    }
    return nullptr;
}

namespace {

// The splitter of a region, its sides still empty; where the user moves its
// border the model learns.
QSplitter *newSplitter(WindowView &view, const rt::ControlState &region, QWidget *parent)
{
    auto *split = new QSplitter(region.decl.splitVertical ? Qt::Horizontal : Qt::Vertical, parent);
    split->setChildrenCollapsible(false);
    split->setObjectName(region.decl.id);
    QObject::connect(split, &QSplitter::splitterMoved, split, [v = &view, split, n = region.number] {
        const QList<int> sizes = split->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (total > 0)
            v->act(rt::input::moveSplit(v->window(), n, sizes.value(0) * 1000 / total));
    });
    return split;
}

// A side's lists and texts take its height; its other controls keep theirs.
int sideStretch(const rt::ControlState &st) { return st.decl.type == rt::Ctl::List || st.decl.type == rt::Ctl::Text ? 1 : 0; }

} // namespace

void LayoutEngine::splitPlaced(QWidget *canvas, const std::vector<const rt::ControlState *> &placed,
                               std::vector<std::pair<QWidget *, QRect>> &out)
{
    for (const rt::ControlState *region : placed) {
        const auto &d = region->decl;
        if (d.type != rt::Ctl::Region || d.splitFirst.isEmpty() || d.splitSecond.isEmpty())
            continue;
        QSplitter *split = newSplitter(m_view, *region, canvas);
        QRect place;
        QList<int> sizes;
        for (const QStringList &ids : {d.splitFirst, d.splitSecond}) {
            auto *sideWidget = new QWidget(split);
            auto *v = new QVBoxLayout(sideWidget);
            v->setContentsMargins(0, 0, 0, 0);
            QRect sideRect;
            // the side's controls top to bottom, as their rectangles stand
            for (const QString &id : ids) {
                const rt::ControlState *st = find(id);
                QWidget *w = st ? m_view.widgetOf(st->number) : nullptr;
                auto it = std::find_if(out.begin(), out.end(), [w](const auto &p) { return w && p.first == w; });
                if (it == out.end())
                    continue;
                sideRect |= it->second;
                v->addWidget(w, sideStretch(*st));
                out.erase(it);
            }
            split->addWidget(sideWidget);
            place |= sideRect;
            sizes << (d.splitVertical ? sideRect.width() : sideRect.height());
        }
        split->setSizes(sizes);
        split->setStretchFactor(0, 0);
        split->setStretchFactor(1, 1);
        // made after them, it would cover the editors laid over its lists
        split->lower();
        out.emplace_back(split, place);
    }
}

QWidget *LayoutEngine::splitter(const rt::ControlState &region, QWidget *parent)
{
    QSplitter *split = newSplitter(m_view, region, parent);
    auto side = [&](const QStringList &ids) {
        auto *w = new QWidget(split);
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        QLabel *prompt = nullptr;
        for (const QString &id : ids) {
            const rt::ControlState *st = find(id);
            if (!st)
                continue;
            if (st->decl.type == rt::Ctl::Prompt) {
                prompt = qobject_cast<QLabel *>(m_view.widgetFor(*st, Role::Field, w));
                continue;
            }
            QWidget *row = fieldRow(*st, w);
            if (!prompt) {
                v->addWidget(row, sideStretch(*st));
                continue;
            }
            // a prompt names the field after it and stands at its left
            prompt->setBuddy(m_view.widgetOf(st->number));
            auto *h = new QHBoxLayout;
            h->addWidget(prompt);
            h->addWidget(row, 1);
            v->addLayout(h);
            prompt = nullptr;
        }
        if (prompt)
            v->addWidget(prompt);
        split->addWidget(w);
    };
    side(region.decl.splitFirst);
    side(region.decl.splitSecond);
    // the first side keeps its width as the window grows; the second takes the rest
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    if (const int first = region.split; first > 0)
        split->setSizes({first, 1000 - first});
    return split;
}

} // namespace ui
