#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <optional>

namespace velkar {

// Thumbnails of picture files, made on worker threads and kept once made. Each worker loads its
// file through the picture registry into a picture object of its own and draws it centred into the
// thumbnail. The newest request runs first, so the thumbnails a view asks for as it scrolls (the
// visible ones) come before those it has scrolled past.
class TThumbnailCache : public QObject {
    Q_OBJECT

public:
    explicit TThumbnailCache(QObject* parent = nullptr);
    // Waits for the workers that run; the queued ones are dropped.
    ~TThumbnailCache() override;

    void SetSize(QSize size) { m_size = size; }
    QSize Size() const { return m_size; }

    // The thumbnail of the file in the current size when made: a null image when the file could
    // not be made into one (its file-type icon is shown instead). Otherwise the making is queued
    // (once) and nullopt returned; ThumbnailReady follows.
    std::optional<QImage> Thumbnail(const QString& path);
    // Forgets every thumbnail (the files may have changed).
    void Clear();
    // For tests and the frame's shut-down: waits until every queued thumbnail is made.
    void WaitForWorkers() { m_pool.waitForDone(); }

    // The picture in the file drawn centred into a thumbnail of this size, scaled to fit with its
    // proportions kept; a null image when the registry cannot load it.
    static QImage MakeThumbnail(const QString& path, QSize size);

signals:
    void ThumbnailReady(const QString& path);

private:
    void Finished(const QString& key, const QString& path, const QImage& thumbnail);
    QString KeyOf(const QString& path) const;

    QThreadPool m_pool;
    QSize m_size{80, 50};
    QHash<QString, QImage> m_made;
    QSet<QString> m_queued;
    int m_priority = 0;
};

}  // namespace velkar
