#include "wallpaper.h"

#include "pictures.h"

#include <QEvent>
#include <QMdiArea>
#include <QPixmap>

namespace ui {
namespace {

// A picture of the program has no size of its own: a tile is drawn at the
// size its name gives ("~1600_bg_belvo.jpg"), else at a screen's.
QSize tileSize(const QString &file)
{
    const QString key = pictureKey(file);
    const int width = key.section(QLatin1Char('_'), 0, 0).toInt();
    return width > 0 ? QSize(width, width * 3 / 4) : QSize(1024, 768);
}

class Keeper : public QObject {
public:
    explicit Keeper(QMdiArea *area) : QObject(area), m_area(area)
    {
        setObjectName(QStringLiteral("wallpaperKeeper"));
        m_plain = area->background();
        area->viewport()->installEventFilter(this);
    }

    void show(const rt::Wallpaper &w)
    {
        m_wallpaper = w;
        m_area->setProperty("wallpaper", w.file);
        m_area->setProperty("wallpaperTiled", w.tiled);
        m_drawnAt = QSize();
        paint();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && !m_wallpaper.tiled && !m_wallpaper.file.isEmpty())
            paint();
        return false;
    }

private:
    void paint()
    {
        if (m_wallpaper.file.isEmpty()) {
            m_area->setBackground(m_plain);
            return;
        }
        const QSize area = m_area->viewport()->size().expandedTo(QSize(1, 1));
        QPixmap pm;
        if (m_wallpaper.tiled) {
            pm = picturePixmap(m_wallpaper.file, tileSize(m_wallpaper.file));
        } else {
            if (area == m_drawnAt)
                return;
            m_drawnAt = area;
            pm = picturePixmap(m_wallpaper.file, area);
            // a picture file of its own is drawn once, stretched to the area
            if (!pm.isNull() && pm.size() != area)
                pm = pm.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // a file that cannot be read leaves the plain back
        m_area->setBackground(pm.isNull() ? m_plain : QBrush(pm));
    }

    QMdiArea *m_area;
    QBrush m_plain;
    rt::Wallpaper m_wallpaper;
    QSize m_drawnAt;
};

} // namespace

void showWallpaper(QMdiArea *area, const rt::Wallpaper &wallpaper)
{
    if (!area)
        return;
    auto *keeper = static_cast<Keeper *>(area->findChild<QObject *>(QStringLiteral("wallpaperKeeper"), Qt::FindDirectChildrenOnly));
    if (!keeper) {
        if (wallpaper.file.isEmpty())
            return;
        keeper = new Keeper(area);
    }
    if (area->property("wallpaper").toString() == wallpaper.file && area->property("wallpaperTiled").toBool() == wallpaper.tiled)
        return;
    keeper->show(wallpaper);
}

} // namespace ui
