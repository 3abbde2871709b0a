"""A stand-in for pyjnius on a pretend Android device, with the few classes that the game's mail
route uses. A test says which kinds of mail program the device has, and reads what was started.

    jnius.device.handles = {"mailto"}      # a program that takes mailto: addresses
    jnius.device.handles = {"message/rfc822"}
    ...
    [chooser] = jnius.device.started
"""


class JavaException(Exception):
    pass


class Device:
    def __init__(self):
        self.handles = set()
        self.started = []


device = Device()


class String:
    def __init__(self, text):
        if not isinstance(text, str):
            raise JavaException(f"no String constructor takes {type(text).__name__}")
        self.text = text

    def __eq__(self, other):
        return isinstance(other, String) and other.text == self.text

    def __repr__(self):
        return f"String({self.text!r})"


class Uri:
    def __init__(self, text):
        self.text = text

    @staticmethod
    def parse(text):
        return Uri(text)


class Intent:
    ACTION_SENDTO = "android.intent.action.SENDTO"
    ACTION_SEND = "android.intent.action.SEND"
    ACTION_CHOOSER = "android.intent.action.CHOOSER"
    EXTRA_EMAIL = "android.intent.extra.EMAIL"
    EXTRA_SUBJECT = "android.intent.extra.SUBJECT"
    EXTRA_TEXT = "android.intent.extra.TEXT"
    EXTRA_INTENT = "android.intent.extra.INTENT"
    EXTRA_TITLE = "android.intent.extra.TITLE"

    def __init__(self, action):
        self.action = action
        self.data = None
        self.type = None
        self.extras = {}

    def setData(self, uri):
        if not isinstance(uri, Uri):
            raise JavaException("setData takes a Uri")
        self.data = uri
        return self

    def setType(self, kind):
        self.type = kind
        return self

    def putExtra(self, name, value):
        # A Java String, or a String[] given as a list of them.
        values = value if isinstance(value, list) else [value]
        if not all(isinstance(each, String) for each in values):
            raise JavaException(f"no putExtra takes {value!r}")
        self.extras[name] = value
        return self

    def resolveActivity(self, packages):
        return packages.resolve(self)

    @staticmethod
    def createChooser(intent, title):
        chooser = Intent(Intent.ACTION_CHOOSER)
        chooser.extras = {Intent.EXTRA_INTENT: intent, Intent.EXTRA_TITLE: title}
        return chooser


class PackageManager:
    def resolve(self, intent):
        """A component for an intent that an installed program answers, else None (Java's null)."""
        takes_address = (
            intent.action == Intent.ACTION_SENDTO
            and intent.data is not None
            and intent.data.text.startswith("mailto:")
            and "mailto" in device.handles
        )
        takes_message = intent.action == Intent.ACTION_SEND and intent.type in device.handles
        return "com.example.mail/.Compose" if takes_address or takes_message else None


class Activity:
    def getPackageManager(self):
        return PackageManager()

    def startActivity(self, intent):
        device.started.append(intent)


class PythonActivity:
    """Its running activity shows Activity's methods only through a cast."""

    mActivity = object()


_CLASSES = {
    "android.content.Intent": Intent,
    "android.net.Uri": Uri,
    "java.lang.String": String,
    "org.kivy.android.PythonActivity": PythonActivity,
}


def autoclass(name):
    try:
        return _CLASSES[name]
    except KeyError:
        raise JavaException(f"Class not found {name!r}") from None


def cast(name, value):
    if name != "android.app.Activity" or value is not PythonActivity.mActivity:
        raise JavaException(f"cannot cast {value!r} to {name}")
    return Activity()
