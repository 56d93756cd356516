var a = "unterminated
/* open comment
