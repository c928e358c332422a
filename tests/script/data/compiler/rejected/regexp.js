var r = /ab+c/;
