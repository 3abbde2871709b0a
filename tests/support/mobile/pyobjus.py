"""A stand-in for pyobjus on a pretend iOS device: the classes through which the game opens a
URL. A test reads the URLs that were opened, or makes the opening fail."""


class ObjCException(Exception):
    pass


opened = []
refuses = False


class NSString:
    def __init__(self, text):
        if not isinstance(text, str):
            raise ObjCException("NSString takes a text")
        self.text = text


class NSURL:
    def __init__(self, text):
        self.text = text

    @staticmethod
    def URLWithString_(string):
        if not isinstance(string, NSString):
            raise ObjCException("URLWithString_ takes an NSString")
        return NSURL(string.text)


class NSDictionary:
    @staticmethod
    def dictionary():
        return NSDictionary()


class _Application:
    def openURL_options_completionHandler_(self, url, options, handler):
        if not isinstance(url, NSURL) or not isinstance(options, NSDictionary):
            raise ObjCException("openURL:options:completionHandler: takes a URL and a dictionary")
        if refuses:
            raise ObjCException("the application refused the URL")
        opened.append(url.text)


class UIApplication:
    @staticmethod
    def sharedApplication():
        return _Application()


_CLASSES = {"NSURL": NSURL, "NSDictionary": NSDictionary, "UIApplication": UIApplication}


def autoclass(name):
    try:
        return _CLASSES[name]
    except KeyError:
        raise ObjCException(f"no class named {name}") from None
