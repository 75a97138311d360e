d <- read.csv("data.csv"); B <- 100
# Spearman's coefficient ranks the cases where they lie: by x, then by y. The
# samples are drawn from the cases in that order (no ties here: the order of y).
o <- order(d$Y); x <- d$X[o]; y <- d$Y[o]; n <- length(x)
seed <- 12345
lcg <- function() {
  ah <- seed %/% 65536; al <- seed %% 65536
  seed <<- (((ah * 134775813) %% 65536) * 65536 + al * 134775813 + 1) %% 4294967296
  seed
}
rs <- function(i) cor(x[i], y[i], method = "spearman")
# One-tailed probability of r with n cases: t = |r| sqrt((n - 2)/(1 - r^2)).
prob <- function(r) if (abs(r) >= 1) 0 else pt(abs(r) * sqrt((n - 2) / (1 - r^2)), n - 2, lower.tail = FALSE)
v <- numeric(0); p <- numeric(0)
while (length(v) < B) {
  idx <- sapply(1:n, function(i) (lcg() * n) %/% 4294967296 + 1)
  if (sd(x[idx]) == 0 || sd(y[idx]) == 0) next  # undefined: drawn again
  r <- rs(idx); v <- c(v, r); p <- c(p, prob(r))
}
theta <- cor(d$X, d$Y, method = "spearman")
s <- sort(v); m <- mean(s); m2 <- mean((s - m)^2)
tab <- table(s); mode <- as.numeric(names(tab)[which.max(tab)])
cat(sprintf("theta %.4f\nmean %.4f se %.4f median %.4f\nmode %.4f sd %.4f var %.4f\nkurt %.4f skew %.4f range %.4f\nmin %.4f max %.4f sum %.4f\n",
  theta, m, sd(s)/sqrt(B), median(s), mode, sd(s), var(s), mean((s-m)^4)/m2^2 - 3,
  mean((s-m)^3)/m2^1.5, max(s)-min(s), min(s), max(s), sum(s)))
lim <- function(pos) { k <- floor(pos); f <- pos - k; s[k] + (s[min(k+1, B)] - s[k]) * f }
for (q in 1:3) cat(sprintf("P%d %.4f\n", 25 * q, lim((B + 1) * 25 * q / 100)))
for (a in c(0.01, 0.05, 0.10)) cat(sprintf("alpha %.2f: %.1f%% %.1f%%\n", a, 100 * mean(p < a), 100 * mean(p < a / 2)))
