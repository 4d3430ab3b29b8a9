/*
 * Shows one of two card windows, chosen by targetCardDetailsType when the view loads, and turns
 * its button blocks into actions of this controller. Editing the note or the target pushes another
 * screen and leaves the card open, while punching opens the fitting follow-up and then dismisses
 * the card. Results come back in two ways: the note through the delegate call, a changed target
 * through a notification observed since construction. The type and calendarCard must therefore be
 * set before viewDidLoad.
 */
#include "app/cards/ZRTargetCardDetailsViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCardTarget.h"
#include "app/cards/ZRPunchCardView.h"
#include "app/cards/ZRPunchTargetCardDetailView.h"
#include "app/stats/ZRWeightView.h"
#include "app/cards/ZRTargetCardWindowView.h"
#include "app/cards/ZRTargetSettingViewController.h"
#include "app/cards/ZRToDoCardWindowView.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

ZRTargetCardDetailsViewController::ZRTargetCardDetailsViewController() {
    auto& nc = phone::NotificationCenter::defaultCenter();
    observers_.push_back(ZRCardService::kTargetDidChangeNotification.observe([this](const std::shared_ptr<ZRCardTarget>& t) {
        // targetWindow_ is null before viewDidLoad and for a to-do entry, so a notice arriving
        // then is ignored.
        if (targetWindow_) targetWindow_->updateUI(t);
    }));
    observers_.push_back(nc.addObserver(ZRCardService::kScheduleDeleteNotification,
                                        [this](const phone::Notification&) { dismiss(); }));
}

// The observers capture a plain this, so they must be removed before the object goes.
ZRTargetCardDetailsViewController::~ZRTargetCardDetailsViewController() {
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
}

void ZRTargetCardDetailsViewController::viewDidLoad() {
    ZRDimmedCardViewController::viewDidLoad();
    setUpDimmedView();
    // The windows belong to this controller and store these blocks, so a strong pointer in them
    // would form a cycle and keep it alive. shared_from_this also needs a shared_ptr owner already
    // in place, which rules out doing this in the constructor.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    addContainerView(ColorHelper::colorWithHexString("3fc6ed"));
    const phone::Rect inner = containerView_->bounds();
    if (targetCardDetailsType == 1) {
        toDoWindow_ = std::make_shared<ZRToDoCardWindowView>(inner, calendarCard);
        toDoWindow_->editNoteBlock = [weak] {
            if (auto self = std::static_pointer_cast<ZRTargetCardDetailsViewController>(weak.lock())) self->editNote();
        };
        toDoWindow_->punchCardBlock = [weak] {
            if (auto self = std::static_pointer_cast<ZRTargetCardDetailsViewController>(weak.lock())) self->punch();
        };
        containerView_->addSubview(toDoWindow_);
    } else {
        targetWindow_ = std::make_shared<ZRTargetCardWindowView>(inner, calendarCard);
        targetWindow_->modifyTargetCard = [weak] {
            if (auto self = std::static_pointer_cast<ZRTargetCardDetailsViewController>(weak.lock())) self->modifyTarget();
        };
        targetWindow_->punchTargetCardBlock = [weak] {
            if (auto self = std::static_pointer_cast<ZRTargetCardDetailsViewController>(weak.lock())) self->punch();
        };
        containerView_->addSubview(targetWindow_);
    }
}

void ZRTargetCardDetailsViewController::editNote() {
    auto editor = std::make_shared<ZRCreateBacklogViewController>();
    editor->delegate = this;
    editor->calendarCard = calendarCard;
    editor->isCreate = false;
    // An entry without a note opens the editor with empty text.
    editor->currentNote = currentNote.value_or("");
    if (calendarCard && calendarCard->schedule) editor->scheduleDate = calendarCard->schedule->date;
    if (auto* nav = navigationController()) nav->pushViewController(editor, true);
}

// Keeps the note as well as showing it, so that the next editNote starts from the new text.
void ZRTargetCardDetailsViewController::createBacklogViewControllerChangeNoteWithNote(ZRCreateBacklogViewController&,
                                                                                     const std::string& note) {
    currentNote = note;
    if (toDoWindow_) toDoWindow_->updateUI(note);
}

void ZRTargetCardDetailsViewController::modifyTarget() {
    auto editor = std::make_shared<ZRTargetSettingViewController>();
    editor->calendarCard = calendarCard;
    editor->isManageVC = true;
    if (auto* nav = navigationController()) nav->pushViewController(editor, true);
}

// Chooses the follow-up by the kind of card: a run card posts a notification, a weight card on a
// to-do entry opens the weight input, and the rest, including a weight card on a target entry, get
// the punch panel. Without a card it returns early and the window stays open.
void ZRTargetCardDetailsViewController::punch() {
    if (!calendarCard) return;
    if (calendarCard->isRunCard()) {
        phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
    } else if (calendarCard->isWeightCard() && targetCardDetailsType == 1) {
        if (auto* window = phone::Window::keyWindow()) {
            auto weight = std::make_shared<ZRWeightView>(window->bounds());
            // Captures nothing from this controller, so it still works after the dismiss below.
            weight->recordWeightBtnBlock = [](double kg) { ZRPunchCardView::postWeightRecord(kg); };
            weight->showInView(*window);
        }
    } else {
        auto card = ZRCardService::sharedService().getCardWithId(calendarCard->cardId);
        // A custom card the service does not find is punched through the calendar entry itself.
        // For other kinds a missing card means no panel, yet the window is still dismissed.
        if (calendarCard->isCustomCard() && !card) card = calendarCard;
        if (card) {
            auto panel = std::make_shared<ZRPunchTargetCardDetailView>(phone::Screen::main().bounds());
            panel->setCard(card);
            if (auto* window = phone::Window::keyWindow()) {
                // The panel goes into the key window, not into this controller's view, which is
                // about to be dismissed.
                window->addSubview(panel);
                panel->startAnimation();
            }
        }
    }
    dismiss();
}
