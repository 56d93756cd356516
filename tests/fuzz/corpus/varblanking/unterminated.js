var s = "unterminated
/* open