// What the round tells the player, in the current language: most texts come from the language
// files, the few that name a seat or a suit are made here in both languages.

#include "app/shell.h"
#include "app/table/view.h"

namespace quenvalor::app {
namespace {

using bridge::Text;
using game::Notice;

// Each pair holds the English text first and the Chinese second. The values for the placeholders
// are given once for both, so the two texts of a pair need the same values in the same order.
constexpr Text kOffline{"Some features are not available in offline mode.",
                        "离线模式下无法享用一些功能。"};
constexpr Text kYouCalled{"You called the suit {} and is the host of this round.",
                          "你亮了 {}，是本轮的庄家。"};
constexpr Text kSeatCalled{"Player {} called the card and is the host of this round.",
                           "玩家 {} 亮牌了，是本轮的庄家。"};
constexpr Text kRestDealt{"The rest of the cards are dealt.", "剩下的牌发完了。"};
constexpr Text kYouAreAssigned{"You are assigned as the host of this round.",
                               "你被分配为本轮的庄家。"};
constexpr Text kSeatAssigned{"Player {} is assigned as the host of this round.",
                             "玩家 {} 被分配为本轮的庄家。"};
constexpr Text kCardsSelected{
    "You've selected {} cards, click the 'Assign' button to put them to the bottom.",
    "你选了 {} 张牌，点击“确定”按钮将其放到底牌。"};
constexpr Text kKeepCalledCard{"Cannot assign both called cards to bottom.",
                               "不能将两张亮主牌都放到底牌。"};
constexpr Text kYouAntiCalled{"Player {} anti_called trump suit: {}", "玩家 {} 反主 {}。"};
constexpr Text kSeatAntiCalled{"Player {} anti-called trump suit: {}", "玩家 {} 反主了 {}。"};
constexpr Text kHostPlaysAlone{"Host plays 1-v-3.", "庄家 1-v-3"};
// With the number 3 the texts read "Played 3 rounds." and "第 3 局结束了。".
constexpr Text kRoundsPlayed{"Played {} rounds.", "第 {} 局结束了。"};

}  // namespace

// Builds the text anew from the notice and its values on each call, so the same message read after
// a switch of the language comes out in the new one. The string is returned by value and holds no
// reference to the language texts.
std::string TableView::text_of(const game::Message& message) const {
    const LanguageTexts& texts = shell_.texts;
    const bridge::Language language = shell_.language();
    // Looked up before the notice is known, so message.suit must be a valid key of the six names
    // even when the text names no suit.
    const std::string& suit_name = texts.suit_name(message.suit);
    // There is no default case, so a compiler that checks enumerations can point at a notice added
    // without a text.
    switch (message.notice) {
        case Notice::None: return "";
        case Notice::Offline: return kOffline.in(language);
        case Notice::YouCalled: return kYouCalled.in(language, suit_name);
        case Notice::SeatCalled: return kSeatCalled.in(language, message.seat);
        case Notice::RestDealt: return kRestDealt.in(language);
        case Notice::YouAreAssigned: return kYouAreAssigned.in(language);
        case Notice::SeatAssigned: return kSeatAssigned.in(language, message.seat);
        case Notice::NobodyCalled: return texts.no_call_message;
        case Notice::BuryNow: return texts.wait_assign_bottom_message;
        case Notice::CardsSelected: return kCardsSelected.in(language, message.number);
        case Notice::BuryEight: return texts.assign_message;
        case Notice::KeepCalledCard: return kKeepCalledCard.in(language);
        case Notice::WaitForAntiCalls: return texts.wait_anti_call_message;
        case Notice::AskAntiCall:
            // The language file holds the beginning of the sentence and the number is put at its
            // end, so that text must finish where a number can follow.
            return texts.ask_anti_call_message + std::to_string(message.number);
        case Notice::YouAntiCalled: return kYouAntiCalled.in(language, message.seat, suit_name);
        // In English the symbol itself, and in Chinese the suit's name.
        case Notice::SeatAntiCalled:
            // Both branches of the conditional need one type, hence the std::string around the
            // symbol.
            return kSeatAntiCalled.in(language, message.seat,
                                      language == bridge::Language::Chinese
                                          ? suit_name
                                          : std::string(rules::suit_text(message.suit)));
        case Notice::NobodyAntiCalled: return texts.no_anti_call_message;
        case Notice::Baguo: return texts.baguo_message;
        case Notice::HostPlaysAlone: return kHostPlaysAlone.in(language);
        // The file's text stops before the suit; the name and the full stop are joined on here, in
        // either language.
        case Notice::CalledCardRevealed: return texts.reveal_called_card_message + suit_name + " .";
        case Notice::YourTurn: return texts.play_message_0;
        case Notice::NothingSelected: return texts.play_message_1;
        case Notice::InvalidLead: return texts.play_message_2;
        case Notice::WrongCount: return texts.play_message_3;
        case Notice::WrongPattern: return texts.play_message_4;
        case Notice::WrongCards: return texts.play_message_5;
        case Notice::TimeUp: return texts.play_message_6;
        case Notice::FlushStands: return texts.flush_message_S;
        case Notice::FlushFailedOnSingle: return texts.flush_message_1;
        case Notice::FlushFailedOnPair: return texts.flush_message_2;
        case Notice::FlushFailedOnTractor: return texts.flush_message_3;
        case Notice::PartnerRevealed: return texts.partner_revealed_message;
        case Notice::ReplayStarted: return texts.show_trick_history_message;
        case Notice::ReplayComplete: return texts.complete_trick_history_message;
        case Notice::AttackersWon: return texts.protect_host_message_f;
        case Notice::DefendersWon: return texts.protect_host_message_s;
        case Notice::RoundsPlayed: return kRoundsPlayed.in(language, message.number);
    }
    // Reached when the value matches no enumerator, which a cast from a plain number can produce;
    // the function then still returns a string.
    return "";
}

}  // namespace quenvalor::app
