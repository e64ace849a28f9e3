#include "ui/browser/DesktopFileIcons.h"

#include <QFileIconProvider>
#include <QFileSystemModel>

namespace velkar {

void UseDesktopFileIcons(QFileSystemModel& model)
{
    // One provider for the whole run: the models' loader threads may ask it until they are gone.
    static QFileIconProvider* const provider = new QFileIconProvider;
    model.setIconProvider(provider);
}

}  // namespace velkar
