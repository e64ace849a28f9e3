#pragma once

// The frame with its first browser, every picture class of the program registered and the shipped
// settings; the browser's errors are kept instead of shown.

#include "TestSupport.h"
#include "app/TMainForm.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "ui/browser/TDirForm.h"
#include "ui/browser/TThumbnailCache.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

#include <gtest/gtest.h>

namespace velkar::test {

class BrowserWithAllFormats : public ::testing::Test {
protected:
    BrowserWithAllFormats()
    {
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
        m_frame.show();
        for (QMdiSubWindow* window : m_frame.MdiArea()->subWindowList())
            if (auto* browser = qobject_cast<TDirForm*>(window)) m_browser = browser;
        if (m_browser != nullptr) m_browser->SetErrorReport([this](const QString& text) { m_errors << text; });
    }
    ~BrowserWithAllFormats() override
    {
        for (TThumbnailCache* cache : m_frame.findChildren<TThumbnailCache*>()) cache->WaitForWorkers();
        PictureRegistry().Clear();
    }

    TScopedSettingsFile m_settings{ReadTextFile(ShippedSettingsFile())};
    TMainForm m_frame;
    TDirForm* m_browser = nullptr;
    QStringList m_errors;
};

}  // namespace velkar::test
