#pragma once

#include "core/TBitmap32.h"
#include "imaging/TEffectPreview.h"

#include <QDialog>

#include <functional>
#include <optional>

class QTabWidget;
class QVBoxLayout;

namespace velkar {

class TStretchedView;

// "Effects": the pages "Edges", "Sharpen" and "Effects 1" .. "Effects 4", each with its own OK and
// Cancel, over two views of the picture: the original and the preview. Every change of a control
// recomputes the preview from the original with that control's effect alone (on "Edges" and
// "Sharpen" that page's group), so OK takes one effect. The controls keep their values between
// uses. A bar with its field is named by its caption ("Blur edges:"), a lone number field, radio
// button or check box after its value in TEffectSettings ("mosaicX", "marbleVariant3") or its
// caption ("Up/Left").
class TEffectsForm : public QDialog {
    Q_OBJECT

public:
    explicit TEffectsForm(QWidget* parent = nullptr);
    ~TEffectsForm() override;

    // Before showing: both views on a copy of the picture, the preview unchanged.
    void OpenOn(const TBitmap32& picture);
    // The full-size result OK takes.
    const TBitmap32& Preview() const;
    const TEffectSettings& Settings() const { return m_settings; }
    QTabWidget* Pages() const { return m_pages; }

private:
    QVBoxLayout* AddPage(const QString& caption, bool ignoresErrors);
    void BuildEdgesPage();
    void BuildSharpenPage();
    void BuildEffects1Page();
    void BuildEffects2Page();
    void BuildEffects3Page();
    void BuildEffects4Page();

    // One bar with its number field for an int or a double setting, reset by a right click to 0
    // (or the lowest value when the range starts above 0).
    template <class TValue>
    void AddBar(QVBoxLayout* page, const QString& caption, TEffectControl control, TValue TEffectSettings::*value,
                double minimum, double maximum, int decimals = 0);
    // A row of number fields that together set one effect.
    struct TFieldSpec {
        const char* name;
        int TEffectSettings::*value;
        int minimum;
        int maximum;
    };
    void AddFields(QVBoxLayout* page, const QString& caption, TEffectControl control,
                   std::initializer_list<TFieldSpec> fields);
    void AddMarble(QVBoxLayout* page);
    void AddShadow(QVBoxLayout* page);
    void AddShake(QVBoxLayout* page);

    // A control changed: its setting is written, then the preview recomputed with its effect.
    void Changed(TEffectControl control, bool ignoresErrors, const std::function<void()>& store);

    TEffectSettings m_settings;
    std::optional<TEffectPreview> m_preview;
    QTabWidget* m_pages;
    TStretchedView* m_originalView;
    TStretchedView* m_previewView;
    bool m_pageIgnoresErrors = false;  // of the page being built
};

}  // namespace velkar
