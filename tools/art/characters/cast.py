"""The five characters in kind order."""

import boy
import cow
import girl
import panda
import witch

CAST = (girl, cow, witch, boy, panda)
