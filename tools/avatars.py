def write(a): pass
