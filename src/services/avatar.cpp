// The two calls whose answer the player reads: the avatar upload and the feedback. Each gives
// {"message": ..., "error": ...}, of which exactly one is empty.
//
// The upload goes straight to the HTTP client, not along the road: it carries the picture as a
// multipart form, waits longer, and tells its failures in texts of its own. The picture is made
// ready in memory: RGBA, shrunk to fit 512 by 512 when the file is large, and encoded as PNG.

#include "bridge/language.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "services/http.h"
#include "services/serverlink.h"

namespace quenvalor::services {
namespace {

using bridge::Import;
using bridge::Object;
using bridge::package_log;
using bridge::Text;

constexpr Import Image{"PIL.Image"};
constexpr Import BytesIO{"io", "BytesIO"};

constexpr int kAvatarBox = 512;

constexpr Text kNoToken{"Authentication required, please log in first.",
                        "需要身份验证， 请先登录。"};
constexpr Text kNoFile{"No file selected", "请选择一个文件"};
constexpr Text kNotAPicture{"This file cannot be read as a picture.", "无法读取这个图片文件"};
constexpr Text kUploaded{"Avatar uploaded successfully.", "头像上传成功"};
constexpr Text kRefused{"Avatar upload failed.", "头像上传失败"};
constexpr Text kUploadFailed{"Unexpected error during upload", "头像上传异常"};

constexpr const char* kSubmitted = "Feedback submitted.";
constexpr const char* kNotSubmitted = "Submission failed.";

nb::dict message_result(const Object& message, const Object& error) {
    return bridge::record("message"_a = message, "error"_a = error);
}

nb::dict success(const std::string& message) {
    return message_result(nb::str(message.c_str()), nb::str(""));
}

nb::dict failure(const std::string& error) {
    return message_result(nb::str(""), nb::str(error.c_str()));
}

// A file whose size cannot be read is taken to be large.
long long size_of(const Object& file_path) {
    return guarded([&] { return Import{"os.path"}.call<long long>("getsize", file_path); },
                   [](const std::exception&) { return static_cast<long long>(kOneMb) + 1; });
}

// The picture as PNG, ready to be read from its start.
Object png_of(const Object& file_path) {
    const long long size = size_of(file_path);
    const Object opened = Image.call("open", file_path);
    Object picture = opened;
    try {
        if (picture.get<std::string>("mode") != "RGBA") picture = picture.call("convert", "RGBA");
        if (size > kOneMb) {
            const Object lanczos = Image.get().get("Resampling").get("LANCZOS");
            picture.call("thumbnail", nb::make_tuple(kAvatarBox, kAvatarBox), lanczos);
        }
        Object buffer = BytesIO();
        picture.call("save", buffer, "format"_a = "PNG", "optimize"_a = true);
        buffer.call("seek", 0);
        opened.call("close");
        return buffer;
    } catch (const nb::python_error&) {
        opened.call("close");
        throw;
    }
}

}  // namespace

nb::dict upload_avatar(const Object& self, const Object& file_path) {
    const bridge::Language language = link_language(self);
    const Object keeper = self.get("token_manager");
    if (!keeper.get<bool>("access_token")) return failure(kNoToken.in(language));
    const nb::dict headers =
        bridge::record("Authorization"_a = "Bearer " + bridge::to_text(keeper.get("access_token")));
    if (!file_path.as<bool>()) return failure(kNoFile.in(language));
    const std::string url = bridge::to_text(self.get("base_url")) + "/me/avatar/";

    const auto picture =
        guarded([&] { return std::optional(png_of(file_path)); },
                [&](const std::exception& error) -> std::optional<Object> {
                    package_log.error("Cannot read the picture {}: {}", file_path, error);
                    return std::nullopt;
                });
    if (!picture) return failure(kNotAPicture.in(language));

    return guarded(
        [&] {
            const Object reply =
                fetch("POST", url, bridge::Seconds(self.get<double>("_upload_timeout")),
                      bridge::record(
                          "headers"_a = headers,
                          "files"_a = bridge::record(
                              "avatar"_a = nb::make_tuple("avatar.png", *picture, "image/png"))));
            if (status_of(reply) == 200) return success(kUploaded.in(link_language(self)));
            package_log.error("Upload failed: {} {}", status_of(reply), loggable(text_of(reply)));
            return failure(kRefused.in(link_language(self)));
        },
        [&](const std::exception& error) {
            package_log.error("Exception during avatar upload: {}", loggable(error));
            return failure(kUploadFailed.in(link_language(self)));
        });
}

// Judged by the body's "ok" alone, whatever the status: an offline reply is a failure like any.
nb::dict send_feedback(const Object& self, const Object& language, const Object& subject,
                       const Object& message, const Object& app_ver, const Object& platform) {
    const nb::dict body =
        bridge::record("language"_a = language.as<bool>() ? language : Object(nb::str("en")),
                       "subject"_a = subject, "message"_a = message, "app_ver"_a = app_ver,
                       "platform"_a = platform);
    const Object reply = request(self, "POST", "/feedback/", bridge::record("json"_a = body));
    return guarded(
        [&] {
            const Object answer = body_of(reply);
            if (member(answer, "ok", nb::none()).equal(nb::bool_(true))) {
                return message_result(member_or(answer, "message", nb::str(kSubmitted)),
                                      nb::str(""));
            }
            return message_result(nb::str(""), member_or(answer, "error", nb::str(kNotSubmitted)));
        },
        // Not JSON, or no object: nothing says that it went through.
        [](const std::exception&) { return failure(kNotSubmitted); });
}

}  // namespace quenvalor::services
