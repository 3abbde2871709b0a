// The client of the game server. Every call but the avatar upload goes along one road: the token
// gate, the bearer and language headers, a time-out, and offline replies in place of failures, so
// that nothing the network does reaches a caller as an error.
//
// A `ServerLink` is a Python object whose fields live in its attributes: the game changes its
// `language` as the player does, and every request reads it afresh. The functions here take that
// object as `self`; those after `request` are its endpoint operations, one file per group.
#pragma once

#include <string>

#include "bridge/language.h"
#include "bridge/log.h"
#include "bridge/python.h"
#include "services/answer.h"

namespace quenvalor::services {

inline constexpr bridge::Import FakeResponse{"Quen5Code.services.serverlink", "FakeResponse"};

inline constexpr double kTimeout = 10;
inline constexpr double kUploadTimeout = 30;
// A decimal megabyte: pictures larger than this are shrunk before they are sent.
inline constexpr int kOneMb = 1'000'000;

// The texts of the offline replies.
inline constexpr bridge::Text kAuthRequired{"Authentication required. ", "需要身份验证。"};
inline constexpr bridge::Text kConnectionError{"Connection not available. ", "无法连接到服务器。"};
inline constexpr bridge::Text kTimeoutError{"Request timed out. ", "请求超时，请稍后再试。"};
inline constexpr bridge::Text kUnexpectedError{"An unexpected error occurred.", "发生了意外错误。"};

// The language of the texts that a link gives: Chinese for "zh-hans", English for any other.
bridge::Language link_language(const bridge::Object& self);

// A reply of status 0 whose body is {"message": message}.
bridge::Object offline_reply(const bridge::Object& message);
bridge::Object offline_reply(const bridge::Object& self, const bridge::Text& text);

// The server's reply whatever its status, or an offline reply. `options` go to the HTTP client,
// except "headers", which the road fills in.
bridge::Object request(const bridge::Object& self, const bridge::Object& method,
                       const bridge::Object& endpoint, bool require_auth, nb::dict options);
inline bridge::Object request(const bridge::Object& self, const char* method, const char* endpoint,
                              nb::dict options = {}, bool require_auth = true) {
    return request(self, nb::str(method), nb::str(endpoint), require_auth, std::move(options));
}

// The same road for a call that changes the account or the saved round, signed in: the server's
// word on it. A call that the token gate stops is refused, as nothing of it was sent. A reply that
// is not taken is logged with `not_taken` and its body; a failure, as `request` logs it.
Answer change(const bridge::Object& self, const char* method, const char* endpoint,
              nb::dict options, const bridge::LogLine& not_taken);

// Log-in, log-out and registration.
bridge::Object login(const bridge::Object& self, const bridge::Object& email,
                     const bridge::Object& password, const bridge::Object& language,
                     const bridge::Object& install_id);
bridge::Object logout(const bridge::Object& self);
bridge::Object register_player(const bridge::Object& self, const bridge::Object& email,
                               const bridge::Object& password, const bridge::Object& nickname,
                               const bridge::Object& language, const bridge::Object& install_id);

// The game parameters, the profile and the server's record of the saved round, each read with one
// member of the reply as the answer, or None.
bridge::Object get_game_params(const bridge::Object& self);
bridge::Object get_data_profile(const bridge::Object& self);
bridge::Object get_game_state(const bridge::Object& self);

// The changes of the profile's settings, of its progress and of the record of the saved round.
// Each answers in the server's word, with the reply's "profile" member (an empty dictionary when
// it has none) as the body of a taken call, which the link also keeps: as `profile` for the
// settings and the saved round, as `dataprofile` for the progress.
Answer update_profile_settings(const bridge::Object& self, const bridge::Object& language,
                               const bridge::Object& avatar, const bridge::Object& nickname,
                               const bridge::Object& last_login_date,
                               const bridge::Object& consecutive_login_days);
Answer update_game_progress(const bridge::Object& self, const bridge::Object& profile_data);
Answer update_game_state(const bridge::Object& self, const bridge::Object& game_state_id,
                         const bridge::Object& load_count,
                         const bridge::Object& game_state_total_score);

// The avatar and feedback, each answering with {"message": ..., "error": ...}, one of them empty.
nb::dict upload_avatar(const bridge::Object& self, const bridge::Object& file_path);
nb::dict send_feedback(const bridge::Object& self, const bridge::Object& language,
                       const bridge::Object& subject, const bridge::Object& message,
                       const bridge::Object& app_ver, const bridge::Object& platform);

}  // namespace quenvalor::services
