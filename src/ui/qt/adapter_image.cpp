// What a window only shows: pictures, texts, prompts, lines, progress bars,
// and what the window has drawn on itself.
#include "adapters.h"

#include "pictures.h"
#include "windowview.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>

#include <functional>

namespace ui {
namespace {

/** A text of the window. On the desktop, a heading on a ground of its own
 *  that the window's layout widened before it was first shown was drawn only
 *  as wide as it had stood, the frame showing through the rest: a text that
 *  grows is drawn whole. */
class Text : public QLabel {
protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        update();
    }
};

class LabelAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role role) override
    {
        m_label = new Text;
        m_label->setTextFormat(Qt::PlainText);
        m_prompt = st.decl.type == rt::Ctl::Prompt;
        if (role == Role::KeyHint) {
            QPalette pal = m_label->palette();
            pal.setColor(QPalette::WindowText, QColor(128, 128, 128));
            m_label->setPalette(pal);
        }
        m_widget = m_label;
        return m_label;
    }

    void show(const rt::ControlState &st) override
    {
        if (!m_label)
            return;   // a key hint whose button the view did not pair with it has no label
        // a string shows its variable when it has one, its text otherwise
        const QString shown = m_prompt || !st.value.isValid() ? st.text : st.value.toString();
        m_label->setText(shown);
        // a placed text that the procedure made longer takes the room it needs
        if (!st.rect.isNull() && m_label->parentWidget() && m_label->width() < m_label->sizeHint().width()) {
            m_label->resize(m_label->sizeHint().width(), m_label->height());
            QWidget *canvas = m_label->parentWidget();
            canvas->setMinimumWidth(std::max(canvas->minimumWidth(), m_label->geometry().right() + 4));
        }
    }

private:
    QLabel *m_label = nullptr;
    bool m_prompt = false;
};

/** A picture box that draws its picture again at each size it is given: a
 *  picture stretched by its label would turn a panel's round plate into an
 *  oval and smear a banner's lettering. */
class PictureBox : public QLabel {
public:
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        if (resized)
            resized();
    }
};

class ImageAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role role) override
    {
        m_label = new PictureBox;
        m_label->setAlignment(Qt::AlignCenter);
        m_place = st.rect.size();
        m_placed = !st.rect.isNull();
        m_band = role == Role::Band;
        const QString file = st.text.isEmpty() ? st.decl.icon : st.text;
        const PictureShape shape = pictureShape(file);
        // what the window places, and the bars and banners, take the size they are given
        m_fills = m_placed || m_band || shape == PictureShape::Banner;
        if (m_band) {
            // the row it stands behind decides its size
            m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            m_label->setMinimumSize(0, 0);
        } else if (shape == PictureShape::Banner && st.rect.isNull()) {
            m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            m_label->setFixedHeight(m_view.toPixels(QRect(0, 0, 1, kBannerHeight)).height());
        }
        m_label->resized = [this] {
            m_sized = true;
            if (m_fills && !m_file.isEmpty() && m_label->size() != m_drawnAt)
                draw();
        };
        m_widget = m_label;
        return m_label;
    }

    void show(const rt::ControlState &st) override
    {
        const QString file = st.text.isEmpty() ? st.decl.icon : st.text;
        if (file != m_file || !m_shown)
            load(file);
        // a picture the installation lacks takes no room
        if (m_empty)
            m_label->hide();
    }

private:
    static constexpr int kBannerHeight = 24;   // window units, as the exit box's banner

    void load(const QString &file)
    {
        m_file = file;
        m_shown = true;
        // a picture the installation lacks takes no room, nor does a tool
        // window's top bar, which its header's band draws
        m_empty = !hasPicture(file) || (!m_placed && !m_band && isBarPicture(file));
        draw();
    }

    void draw()
    {
        const QString &file = m_file;
        QSize size = m_place.isEmpty() ? QSize(48, 48) : m_view.toPixels(m_place);
        const int side = pictureSide(file);
        if (side > 0 && m_place.isEmpty()) {
            size = QSize(side, side);
            // a mark before a line stands level with the line's letters
            m_label->setFixedSize(side + 4, m_label->fontMetrics().height());
        } else if (m_fills && m_sized && !m_label->size().isEmpty()) {
            size = m_label->size();
        } else if (m_place.isEmpty() && !m_label->size().isEmpty() && m_label->isVisible()) {
            size = m_label->size();
        }
        m_drawnAt = size;
        QPixmap pm = picturePixmap(file, size);
        // a picture file keeps its proportions in a place of another shape
        if (!pm.isNull() && pm.size() != size && m_fills)
            pm = pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_label->setPixmap(pm);
        if (pm.isNull() && !size.isEmpty())
            m_empty = true;
    }

    PictureBox *m_label = nullptr;
    bool m_empty = false;
    bool m_band = false;      // the ground of the row of controls drawn on it
    bool m_fills = false;     // drawn again at every size its place takes
    QSize m_place;            // window units; empty when the layout places it
    bool m_placed = false;    // the window gives its place (its width may be left to the picture)
    QSize m_drawnAt;
    bool m_sized = false;     // its place has given it a size
    QString m_file;
    bool m_shown = false;
};

class LineAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        auto *f = new QFrame;
        f->setFrameShape(st.rect.height() > st.rect.width() ? QFrame::VLine : QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        m_widget = f;
        return f;
    }
    void show(const rt::ControlState &) override {}
};

class ProgressAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &, Role) override
    {
        m_bar = new QProgressBar;
        m_bar->setRange(0, 100);
        m_widget = m_bar;
        return m_bar;
    }
    void show(const rt::ControlState &st) override { m_bar->setValue(std::clamp(st.progress, 0, 100)); }

private:
    QProgressBar *m_bar = nullptr;
};

/** Paints what the window has drawn on itself above its controls; the mouse
 *  goes through to the controls below. */
class DrawingOverlay : public QWidget {
public:
    explicit DrawingOverlay(WindowView *view) : QWidget(view), m_view(view)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    void setDrawings(std::vector<rt::Drawing> d)
    {
        m_drawings = std::move(d);
        setVisible(!m_drawings.empty());
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        for (const auto &d : m_drawings) {
            const QRect r = m_view->toPixels(d.rect);
            if (d.kind == rt::Drawing::Box) {
                if (d.fill >= 0)
                    p.fillRect(r, fromColorRef(d.fill));
                p.setPen(d.border >= 0 ? QPen(fromColorRef(d.border), 2) : QPen(Qt::NoPen));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(1, 1, -1, -1));
            } else {
                p.setPen(d.color >= 0 ? fromColorRef(d.color) : palette().color(QPalette::WindowText));
                p.drawText(r, Qt::AlignCenter, d.text);
            }
        }
    }

private:
    WindowView *m_view;
    std::vector<rt::Drawing> m_drawings;
};

} // namespace

AdapterPtr makeImageAdapter(WindowView &view, const rt::ControlState &st)
{
    switch (st.decl.type) {
    case rt::Ctl::Image:
        return std::make_unique<ImageAdapter>(view, st.number);
    case rt::Ctl::Line:
        return std::make_unique<LineAdapter>(view, st.number);
    case rt::Ctl::Progress:
        return std::make_unique<ProgressAdapter>(view, st.number);
    default:
        return std::make_unique<LabelAdapter>(view, st.number);
    }
}

QWidget *makeDrawingOverlay(WindowView &view) { return new DrawingOverlay(&view); }

void showDrawings(QWidget *overlay, std::vector<rt::Drawing> drawings)
{
    static_cast<DrawingOverlay *>(overlay)->setDrawings(std::move(drawings));
}

} // namespace ui
