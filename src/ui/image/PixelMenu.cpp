/*
 * Puts the pixel painting choices and the undo steps on menus as actions found later by object
 * name. Their state lives in the actions themselves: check marks for the choices, the item's data
 * for the number of steps.
 */
#include "ui/image/PixelMenu.h"

#include "convert/TUndoStore.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QWidget>

namespace velkar {

namespace {

QAction* AddCheckItem(QMenu* menu, QWidget* owner, const char* objectName, const QString& caption, bool checked)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(objectName);
    action->setStatusTip(caption);
    action->setCheckable(true);
    action->setChecked(checked);
    menu->addAction(action);
    return action;
}

}  // namespace

void AddPixelPaintingItems(QMenu* drawMenu, QWidget* owner)
{
    // The owner is the actions' parent; the menu only shows them.
    drawMenu->addSeparator();
    AddCheckItem(drawMenu, owner, kPixelModeItem, "C64 pixels", false);
    AddCheckItem(drawMenu, owner, kPipetteItem, "Pipette", false);
    AddCheckItem(drawMenu, owner, kBrushAreaItem, "Select brush area", false);
    // Exclusive, so checking one clash item clears the other; replacing is the starting choice.
    auto* clash = new QActionGroup(owner);
    clash->setExclusive(true);
    clash->addAction(AddCheckItem(drawMenu, owner, kClashReplaceItem, "On colour clash: replace the least used", true));
    clash->addAction(AddCheckItem(drawMenu, owner, kClashLeaveItem, "On colour clash: leave the pixel", false));
}

QAction* AddUndoStepsItem(QMenu* menu, QWidget* owner)
{
    auto* item = new QAction(owner);
    item->setObjectName(kUndoStepsItem);
    // Set before the item is shown, as UndoStepsOf gives 0 for an item without a number.
    SetUndoSteps(*item, TUndoStore::kSlots);
    QObject::connect(item, &QAction::triggered, owner, [item, owner] {
        bool ok = false;
        const int steps = QInputDialog::getInt(owner, "Undo steps", "Steps kept for undo:", UndoStepsOf(*item), 1,
                                               TUndoStore::kMostSteps, 1, &ok);
        // A cancelled dialog keeps the old number.
        if (ok) SetUndoSteps(*item, steps);
    });
    menu->addAction(item);
    return item;
}

int UndoStepsOf(const QAction& item) { return item.data().toInt(); }

void SetUndoSteps(QAction& item, int steps)
{
    steps = std::clamp(steps, 1, TUndoStore::kMostSteps);
    // The number goes in before the caption, so that whoever hears of the caption's change already
    // reads the new one.
    item.setData(steps);
    item.setText(QString("Undo steps: %1 ...").arg(steps));
}

}  // namespace velkar
