function fade(element)
{
    var opacity = 1;
    var timer = setInterval(function() {
        opacity -= 0.1;
        element.style.opacity = opacity;
        if (opacity <= 0) {
            clearInterval(timer);
            element.style.opacity = 1;
        }
    }, 50);
}
