#include "ui/browser/TThumbnailCache.h"

#include "convert/OpenPicture.h"
#include "convert/TImageDocument.h"
#include "core/TPictureRegistry.h"
#include "formats/pc/PcPicture.h"
#include "ui/QtBitmap.h"

#include <QMetaObject>
#include <QPainter>

#include <exception>
#include <limits>

namespace velkar {

TThumbnailCache::TThumbnailCache(QObject* parent) : QObject(parent) {}

TThumbnailCache::~TThumbnailCache()
{
    m_pool.clear();
    m_pool.waitForDone();
}

QString TThumbnailCache::KeyOf(const QString& path) const
{
    return QString("%1x%2:%3").arg(m_size.width()).arg(m_size.height()).arg(path);
}

std::optional<QImage> TThumbnailCache::Thumbnail(const QString& path)
{
    const QString key = KeyOf(path);
    const auto made = m_made.constFind(key);
    if (made != m_made.constEnd()) return *made;
    if (m_queued.contains(key)) return std::nullopt;
    m_queued.insert(key);
    if (m_priority == std::numeric_limits<int>::max()) m_priority = 0;
    const QSize size = m_size;
    // The destructor waits for running workers, and an event posted to a deleted object is
    // dropped, so the worker may post to this object.
    m_pool.start(
        [this, key, path, size] {
            const QImage thumbnail = MakeThumbnail(path, size);
            QMetaObject::invokeMethod(
                this, [this, key, path, thumbnail] { Finished(key, path, thumbnail); }, Qt::QueuedConnection);
        },
        ++m_priority);
    return std::nullopt;
}

void TThumbnailCache::Finished(const QString& key, const QString& path, const QImage& thumbnail)
{
    if (!m_queued.remove(key)) return;  // cleared meanwhile
    m_made.insert(key, thumbnail);
    emit ThumbnailReady(path);
}

void TThumbnailCache::Clear()
{
    m_pool.clear();
    m_made.clear();
    m_queued.clear();
}

QImage TThumbnailCache::MakeThumbnail(const QString& path, QSize size)
{
    try {
        // A photo is decoded at about the thumbnail's size.
        const TReducedPcDecoding reduced({size.width(), size.height()});
        const auto picture = PictureRegistry().LoadByName(path.toStdString());
        // A file its class does not recognise, or one that holds no picture (a geoWrite document
        // without pictures), keeps its file-type icon.
        if (picture->LoadStatus() == TLoadStatus::Unrecognised || picture->GetWidth() <= 0 || picture->GetHeight() <= 0)
            return QImage();
        // The picture as its window shows it (the mixed colours of two-bitmap layouts, say).
        TImageDocument document;
        ShowLoadedPicture(*picture, path.toStdString(), document);
        const QImage source = WrapBitmap(document.Picture());
        if (source.isNull()) return QImage();
        QImage thumbnail(size, QImage::Format_ARGB32);
        thumbnail.fill(Qt::transparent);
        const QImage scaled = source.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
        QPainter painter(&thumbnail);
        painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
        return thumbnail;
    } catch (const std::exception&) {
        return QImage();
    }
}

}  // namespace velkar
